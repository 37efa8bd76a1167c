# Sourced by the scripts that run the real program into a PipeWire of their
# own: `start_private_pipewire FOLDER SINK` starts a session bus, pipewire
# with a null sink named SINK, wireplumber and pipewire-pulse, all with their
# sockets in FOLDER (the PulseAudio protocol's at FOLDER/pulse/native), sets
# `pipewire_pids` to their process ids, and returns non-zero when the sink
# is not up within 10 s. Without the bus wireplumber exits and no stream ever
# starts. Ordinary priority, as for the private PulseAudio: no real-time
# module. `stop_private_pipewire` ends them. Their words go to FOLDER.log.
start_private_pipewire() {
  local folder=$1 sink=$2
  mkdir -p "$folder/config/pipewire/pipewire.conf.d" "$folder/config/pipewire/pipewire-pulse.conf.d"
  chmod 700 "$folder"
  cat >"$folder/config/pipewire/pipewire.conf.d/null-sink.conf" <<CONF
context.objects = [
  { factory = adapter
    args = {
      factory.name = support.null-audio-sink
      node.name = "$sink"
      node.description = "$sink"
      media.class = "Audio/Sink"
      audio.position = "FL,FR"
      monitor.channel-volumes = true
    }
  }
]
CONF
  local env=(HOME="$folder" XDG_RUNTIME_DIR="$folder" XDG_CONFIG_HOME="$folder/config"
    XDG_STATE_HOME="$folder/state" PIPEWIRE_RUNTIME_DIR="$folder" PULSE_RUNTIME_PATH="$folder/pulse")
  local bus_pid
  bus_pid=$(dbus-daemon --session --address="unix:path=$folder/bus" --fork --print-pid) || return 1
  env+=(DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/bus")
  pipewire_pids=("$bus_pid")
  env "${env[@]}" pipewire >>"$folder.log" 2>&1 &
  pipewire_pids+=($!)
  for _ in $(seq 50); do [[ -S $folder/pipewire-0 ]] && break; sleep 0.1; done
  env "${env[@]}" wireplumber >>"$folder.log" 2>&1 &
  pipewire_pids+=($!)
  env "${env[@]}" pipewire-pulse >>"$folder.log" 2>&1 &
  pipewire_pids+=($!)
  for _ in $(seq 100); do
    [[ -S $folder/pulse/native ]] &&
      PULSE_SERVER="unix:$folder/pulse/native" pactl list short sinks 2>/dev/null | grep -q "$sink" && return 0
    sleep 0.1
  done
  return 1
}
stop_private_pipewire() {
  local p
  for p in "${pipewire_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pipewire_pids[@]}"; do wait "$p" 2>/dev/null || true; done
  pipewire_pids=()
}

# Sourced by the scripts that run the real program into a sound server of
# their own: `start_private_pulse FOLDER SINK` starts PulseAudio with a null
# sink named SINK and its socket at FOLDER/native, sets `pulse` to its process
# id, and returns non-zero when the socket does not come up within 10 s.
# As root PulseAudio warns that it is meant for a user: it runs all the same,
# with its state in FOLDER, and only the caller's programs reach it. Ordinary
# priority: a real-time server is killed by the kernel when a busy machine
# makes it use up its processor limit. Its words go to FOLDER.log.
start_private_pulse() {
  local folder=$1 sink=$2
  mkdir -p "$folder"
  chmod 700 "$folder"
  HOME="$folder" XDG_RUNTIME_DIR="$folder" XDG_CONFIG_HOME="$folder" \
    pulseaudio -n --daemonize=no --realtime=no --high-priority=no --exit-idle-time=-1 --disable-shm=yes \
    --log-target=stderr -L "module-null-sink sink_name=$sink" \
    -L "module-native-protocol-unix socket=$folder/native auth-anonymous=1" >"$folder.log" 2>&1 &
  pulse=$!
  for _ in $(seq 100); do [[ -S $folder/native ]] && return 0; sleep 0.1; done
  return 1
}

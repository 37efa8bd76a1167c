# cmake -DROOT=<source> -P CheckOneOpener.cmake
# Every file the program opens is opened by one rule (shell/files/ReadLimited:
# without waiting, regular files only, to a bound), pictures included, which
# are read as bytes and decoded from memory. Fails when a source of the
# program opens a file around it: the system's or the toolkit's own openers,
# or a toolkit class handed a file's path to open by itself.
cmake_minimum_required(VERSION 3.16)
set(rules
  "C file streams|fopen[ \t]*\\(|f?(i|o)fstream"
  "the system's open|::open[ \t]*\\(|[^a-z_]openat[ \t]*\\("
  "the toolkit opening a file to read|QIODevice::Read(Only|Write)|QFile::Read(Only|Write)"
  "the toolkit copying a file|QFile::copy"
  "a picture read from a path|QImageReader[ \t]*([A-Za-z_]+[ \t]*)?\\([ \t]*[^&) \t]"
  "a picture loaded by path|(QImage|QPixmap|QIcon|QMovie|QImageReader)[ \t]*([a-z_][A-Za-z_0-9]*[ \t]*)?\\([^)]*([Pp]ath|[Ff]ile|[Ff]older|[Dd]ir|\\.png|\\.jpg|QString)"
  "a toolkit load by path|(\\.|->)load\\(([^)s]|s[^t])"
  "the toolkit's settings file|QSettings[ \t]+[A-Za-z_]+[ \t]*\\("
  "a source handed to the toolkit|setSource[ \t]*\\(|fluid_synth_sfload|fluid_player_add[ \t]*\\(")
# Where an opener is allowed, and why.
set(allowed
  # the one rule itself
  "shell/files/ReadLimited.cpp|the system's open"
  # a new file of its own, made with O_EXCL: never one that is there
  "shell/media/RenderedTunes.cpp|the system's open"
  # the history is appended to: opened without waiting, used only when it is a regular file
  "shell/history/HistoryFile.cpp|the system's open"
  # the store writes and parses temporary files it makes itself this run
  "shell/settings/SettingsStore.cpp|the toolkit's settings file"
  # the help window reads every file a page names through loadResource, by the rule
  "shell/dialogs/frmHelp.cpp|a source handed to the toolkit"
  # a sound reaches the toolkit only after its bytes were read by the rule as a regular file
  "shell/media/SoundPlayer.cpp|a source handed to the toolkit"
  # the soundfont goes to the synthesiser only after it was opened by the rule as a regular file
  "shell/media/FluidSequencer.cpp|a source handed to the toolkit"
  # the toolkit's own catalogues, in the system's folder: no file of the game's
  "shell/lang/ToolkitTranslation.cpp|a toolkit load by path")

file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/shell/*.h ${ROOT}/shell/*.cpp ${ROOT}/iconmenu/*.h ${ROOT}/iconmenu/*.cpp)
set(faults "")
set(count 0)
foreach(source ${sources})
  # The icon menu's demonstration program is no part of the game.
  if(source MATCHES "^iconmenu/demo/")
    continue()
  endif()
  math(EXPR count "${count} + 1")
  file(STRINGS ${ROOT}/${source} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*//")
      continue()
    endif()
    foreach(rule IN LISTS rules)
      string(REPLACE "|" ";" parts "${rule}")
      list(GET parts 0 name)
      list(SUBLIST parts 1 -1 patterns)
      string(REPLACE ";" "|" pattern "${patterns}")
      if(line MATCHES "${pattern}" AND NOT "${source}|${name}" IN_LIST allowed)
        list(APPEND faults "${source}:${number}: ${name}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  string(REPLACE ";" "\n  " text "${faults}")
  message(FATAL_ERROR "files opened around the one rule (shell/files/ReadLimited):\n  ${text}")
endif()
message(STATUS "${count} files of the program, every file opened by the one rule")

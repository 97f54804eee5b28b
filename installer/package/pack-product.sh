#!/usr/bin/env bash
# Makes the product's setup folder from a build: SETUP with the platform library it links,
# its SETUP.CFG, the read-me, and the three archives it installs, packed with Debian's zip.
# The folder needs nothing of the build: SETUP finds the library beside it through the
# $ORIGIN of its RUNPATH, so the folder may be copied anywhere and started there.
#
#   pack-product.sh PROGRAM_FOLDER SETUP_FOLDER MAKE_SAMPLE_DICTIONARY [DIRECTORY]
#
# PROGRAM_FOLDER holds the built deliverables (QUILLMRK, the hook libraries, QM5LINK when it
# is built, the platform library and SETUP); DIRECTORY is the target folder SETUP proposes.
#
#   QM5.ZIP      the programs and libraries: always overwritten
#   QM5USER.ZIP  the user's list files (and settings): never overwritten
#   QM5DICT.ZIP  the sample dictionary: the user is asked before it replaces one
set -euo pipefail

if [ $# -lt 3 ] || [ $# -gt 4 ]; then
  echo "usage: $0 PROGRAM_FOLDER SETUP_FOLDER MAKE_SAMPLE_DICTIONARY [DIRECTORY]" >&2
  exit 2
fi
program_folder=$1
setup_folder=$2
make_dictionary=$3
directory=${4:-/opt/quillmark}
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-pack.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/programs" "$work/user" "$work/dictionary" "$work/setup"

programs=(QUILLMRK QM16DLL.so QM32DLL.so libqmplatform.so)
[ -e "$program_folder/QM5LINK.so" ] && programs+=(QM5LINK.so)
for file in "${programs[@]}" SETUP; do
  [ -e "$program_folder/$file" ] || {
    echo "$0: $program_folder/$file is not built" >&2
    exit 1
  }
done
# cp -p: the files keep their times, which the archive keeps for the installation.
for file in "${programs[@]}"; do cp -p "$program_folder/$file" "$work/programs/"; done

# The pages and the history name the sample dictionary beside the program.
printf 'QUILLMRK.QMD\r\n' >"$work/user/PAGES.CFG"
printf 'QUILLMRK.QMD\r\n' >"$work/user/HISTORY.CFG"
# Without the default link library, AutoReplace (on by default) would report at every start
# that it cannot be opened: the settings switch it off until QM5LINK is part of the product.
if [ ! -e "$program_folder/QM5LINK.so" ]; then
  printf '[Preferences]\r\nAutoReplace=0\r\n' >"$work/user/QUILLMRK.INI"
fi
"$make_dictionary" "$work/dictionary/QUILLMRK.QMD"

# -q quiet, -D no folder entries; the extra fields that hold the exact times and the
# permission bits are kept (no -X).
(cd "$work/programs" && zip -q -D "$work/setup/QM5.ZIP" ./*)
(cd "$work/user" && zip -q -D "$work/setup/QM5USER.ZIP" ./*)
(cd "$work/dictionary" && zip -q -D "$work/setup/QM5DICT.ZIP" ./*)

cp -p "$program_folder/SETUP" "$program_folder/libqmplatform.so" "$work/setup/"
cp "$here/README.TXT" "$work/setup/README.TXT"
{
  printf 'PROGMANGROUP=Quillmark\r\n'
  printf 'TITLE=Quillmark 5 Setup\r\n'
  printf 'ZIPFILE=QM5.ZIP\r\n'
  printf 'OVERWRITE_NEVER_ZIPFILE=QM5USER.ZIP\r\n'
  printf 'OVERWRITE_PROMPT_ZIPFILE=QM5DICT.ZIP\r\n'
  printf 'READMEFILE=README.TXT\r\n'
  printf 'DIRECTORY=%s\r\n' "$directory"
  printf 'ICONFILE1=QUILLMRK,Quillmark 5\r\n'
  printf 'ICONFILE2=README.TXT,Quillmark 5 Read Me\r\n'
  printf 'COPYFILE1=README.TXT\r\n'
} >"$work/setup/SETUP.CFG"

# The finished folder replaces the old one whole.
rm -rf "$setup_folder"
mkdir -p "$(dirname "$setup_folder")"
mv "$work/setup" "$setup_folder"

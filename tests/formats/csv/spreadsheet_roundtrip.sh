#!/usr/bin/env bash
# Opens channel lists in the spreadsheets people keep them in and saves them again, as a user
# does who opens an export and saves it: spreadsheet_roundtrip.sh OUTDIR LIST.csv...
# Writes OUTDIR/PATH/LIST.csv for every path below (LibreOffice Calc and gnumeric, headless,
# in English, German and Chinese settings). The tools come from Debian (scripts/deps).
#   libreoffice        CSV, UTF-8, commas, an English locale
#   libreoffice-de     `;` and decimal commas under a German locale
#   libreoffice-tab    tab-separated
#   libreoffice-ods    saved as .ods, then the .ods saved as CSV
#   libreoffice-1252   Windows-1252
#   libreoffice-zh     GB18030 under a Chinese locale
#   gnumeric           ssconvert, an English locale
#   gnumeric-de        ssconvert, a German locale (quoted decimal commas)
set -euo pipefail
(($# >= 2)) || { echo "usage: $0 OUTDIR LIST.csv..." >&2; exit 2; }
out=$(realpath -m "$1")
shift
lists=()
for list in "$@"; do lists+=("$(realpath "$list")"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each run keeps its settings apart: its own home and its own LibreOffice profile, so that
# runs side by side do not share one.
export HOME=$work/home
mkdir -p "$HOME"

# gnumeric takes its number format from the C library, which needs the locale installed; where
# it is not, it is made in the work folder.
german=de_DE.UTF-8
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    mkdir -p "$work/locales"
    localedef -i de_DE -f UTF-8 "$work/locales/$german" 2>/dev/null || true
    export LOCPATH=$work/locales
fi

# The filter options of LibreOffice's CSV filter: separator, quote, character set (76 UTF-8,
# 1 Windows-1252, 85 GB18030), first line, column formats, language (1033 English, 1031
# German, 0 the locale's); then, on export, quote all text cells, numbers as numbers, as shown.
read_utf8_english='CSV:44,34,76,1,,1033'
save() { echo "csv:Text - txt - csv (StarCalc):$1,34,$2,1,,$3,false,true,true"; }

calc() { # PATH LOCALE OUTDIR EXTENSION ARGUMENTS...
    local path=$1 locale=$2 dir=$3 extension=$4 list attempt
    shift 4
    mkdir -p "$out/$path"
    # A first start of a new profile now and then ends without converting: once more then.
    for attempt in 1 2; do
        LC_ALL=$locale LANG=$locale soffice -env:UserInstallation="file://$work/profile-$path" --headless \
            "$@" --outdir "$dir" >>"$work/$path.log" 2>&1 || true
        for list in "${lists[@]}"; do
            [[ -s $dir/$(basename "${list%.*}").$extension ]] || continue 2
        done
        return 0
    done
    return 1
}
gnumeric() { # PATH LOCALE
    mkdir -p "$out/$1"
    for list in "${lists[@]}"; do
        LC_ALL=$2 LANG=$2 ssconvert --import-type=Gnumeric_stf:stf_csvtab \
            --export-type=Gnumeric_stf:stf_csv "$list" "$out/$1/$(basename "$list")" >>"$work/$1.log" 2>&1
    done
}
run() { # PATH COMMAND...
    "${@:2}" || { echo "$1 failed:" >&2; cat "$work/$1.log" >&2; return 1; }
}

run libreoffice calc libreoffice en_US.UTF-8 "$out/libreoffice" csv --infilter="$read_utf8_english" \
    --convert-to "$(save 44 76 1033)" "${lists[@]}" &
run libreoffice-de calc libreoffice-de $german "$out/libreoffice-de" csv --infilter="$read_utf8_english" \
    --convert-to "$(save 59 76 1031)" "${lists[@]}" &
run libreoffice-tab calc libreoffice-tab en_US.UTF-8 "$out/libreoffice-tab" csv --infilter="$read_utf8_english" \
    --convert-to "$(save 9 76 1033)" "${lists[@]}" &
run libreoffice-1252 calc libreoffice-1252 en_US.UTF-8 "$out/libreoffice-1252" csv \
    --infilter="$read_utf8_english" --convert-to "$(save 44 1 1033)" "${lists[@]}" &
run libreoffice-zh calc libreoffice-zh zh_CN.UTF-8 "$out/libreoffice-zh" csv --infilter="$read_utf8_english" \
    --convert-to "$(save 44 85 2052)" "${lists[@]}" &
ods() {
    calc libreoffice-ods en_US.UTF-8 "$work/ods" ods --infilter="$read_utf8_english" --convert-to ods \
        "${lists[@]}" &&
        calc libreoffice-ods en_US.UTF-8 "$out/libreoffice-ods" csv --convert-to "$(save 44 76 1033)" \
            "$work"/ods/*.ods
}
run libreoffice-ods ods &
run gnumeric gnumeric gnumeric C.UTF-8 &
run gnumeric-de gnumeric gnumeric-de $german &
failed=0
while ((1)); do
    wait -n || { (($? == 127)) && break; failed=1; }
done
# A conversion LibreOffice could not do leaves no file and says so only in its log.
for list in "${lists[@]}"; do
    for path in libreoffice libreoffice-de libreoffice-tab libreoffice-1252 libreoffice-zh libreoffice-ods \
        gnumeric gnumeric-de; do
        [[ -s $out/$path/$(basename "$list") ]] || { echo "$path wrote no $(basename "$list")" >&2; failed=1; }
    done
done
exit $failed

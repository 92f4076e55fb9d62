#!/usr/bin/env bash
# Checks the program as a user gets it, from outside:
#   check_install.sh prefix  BUILD ID VERSION   an install (DESTDIR staging) into a prefix
#   check_install.sh package BUILD ID VERSION   the Debian package made by cpack
# Each installed copy is made read-only and started with a home folder of its own: its window
# comes up, a data file given to it opens, nothing under the prefix changes, and the settings
# appear in the home folder.
set -euo pipefail
mode=$1 build=$2 id=$3 version=$4
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
has_cli() { [[ -x $build/km290q-cli ]]; }

# The files a user needs, under a prefix.
check_layout() {
    local root=$1
    local files=(bin/km290q lib/km290q/km290q-sound.so share/km290q/language/english.ini
                 share/km290q/language/chinese.ini share/km290q/language/mysetup.ini
                 share/km290q/Init/KM290Q_0.dat share/km290q/Init/KM290Q_1.dat
                 share/applications/$id.desktop share/metainfo/$id.metainfo.xml
                 share/mime/packages/$id.xml share/icons/hicolor/scalable/apps/$id.svg
                 share/man/man1/km290q.1.gz share/doc/km290q/README.md share/doc/km290q/changelog.gz
                 share/doc/km290q/copyright)
    has_cli && files+=(bin/km290q-cli share/man/man1/km290q-cli.1.gz)
    for f in "${files[@]}"; do
        [[ -f $root/$f ]] || fail "$f is not installed"
    done
    for size in 48 128 256; do
        file "$root/share/icons/hicolor/${size}x$size/apps/$id.png" | grep -q "PNG image data, $size x $size" ||
            fail "no $size px icon"
    done
}

# Runs the window program of a prefix on a virtual screen with the arguments given and prints
# the names of the top-level windows once its main window is up. The settings go to $home.
# The window's title is waited for until it holds `want`: a file given at start is opened
# once the window is up, so its first title can still be the new document's.
window_names() {
    local root=$1 home=$2 want=$3
    shift 3
    HOME=$home QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 WANT=$want \
        xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
        "$@" & pid=$!
        for _ in $(seq 120); do
            names=$(xwininfo -root -children 2>/dev/null | grep -o "\"KM290Q[^\"]*\"" || true)
            [[ $names == *"KM290Q["*"$WANT"* ]] && break
            kill -0 $pid 2>/dev/null || break
            sleep 0.25
        done
        # Qt Multimedia is not loaded at start.
        grep -q libQt6Multimedia /proc/$pid/maps && echo "MULTIMEDIA LOADED"
        echo "$names"
        kill $pid 2>/dev/null; wait $pid 2>/dev/null || true' _ "$root/bin/km290q" "$@"
}

# The checks of a program installed under root, whose files must not change.
check_run() {
    local root=$1 frozen=$2
    env -u DISPLAY -u QT_QPA_PLATFORM "$root/bin/km290q" --version | grep -qx "km290q $version" ||
        fail "km290q --version does not print $version"
    env -u DISPLAY -u QT_QPA_PLATFORM "$root/bin/km290q" --help | grep -q "^Usage: km290q" ||
        fail "km290q --help prints no usage"
    if has_cli; then
        env -u DISPLAY "$root/bin/km290q-cli" --version | grep -q "$version" || fail "km290q-cli --version"
    fi
    grep -q "<release version=\"$version\"" "$root/share/metainfo/$id.metainfo.xml" ||
        fail "the metadata's release is not $version"

    chmod -R a-w "$frozen"
    local before after
    before=$(find "$frozen" -printf '%p %s %T@ %m\n' | sort)
    local home=$work/home-$RANDOM
    mkdir -p "$home"
    cp "$root/share/km290q/Init/KM290Q_1.dat" "$home/mine.dat"

    local names
    names=$(window_names "$root" "$home" "new.dat]")
    [[ $names == *'KM290Q[KM290Q:'*'new.dat]'* ]] || fail "the window did not come up: $names"
    [[ $names != *"MULTIMEDIA LOADED"* ]] || fail "Qt Multimedia was loaded at start"
    for f in mysetup.ini Setting.ini; do
        [[ -f $home/.config/KM290Q/$f ]] || fail "no $f in the home folder's settings"
    done
    grep -q "comPort" "$home/.config/KM290Q/mysetup.ini" || fail "mysetup.ini is not the installed default"

    names=$(window_names "$root" "$home" "mine.dat]" "$home/mine.dat")
    [[ $names == *"400 - 490 MHz"*"$home/mine.dat]"* ]] || fail "the data file given did not open: $names"
    names=$(window_names "$root" "$home" "new.dat]" "$home/missing.dat")
    [[ $names == *'new.dat]'* ]] || fail "a missing data file kept the program from starting: $names"

    after=$(find "$frozen" -printf '%p %s %T@ %m\n' | sort)
    [[ $before == "$after" ]] || fail "files under the prefix changed: $(diff <(echo "$before") <(echo "$after"))"
}

case $mode in
prefix)
    DESTDIR=$work/stage cmake --install "$build" --prefix /opt/km290q >/dev/null
    check_layout "$work/stage/opt/km290q"
    [[ -z $(desktop-file-validate "$work/stage/opt/km290q/share/applications/$id.desktop" | grep -iE "error|warning") ]] ||
        fail "desktop-file-validate: $(desktop-file-validate "$work/stage/opt/km290q/share/applications/$id.desktop")"
    appstreamcli validate --no-net "$work/stage/opt/km290q/share/metainfo/$id.metainfo.xml" >"$work/as.txt" 2>&1 ||
        fail "appstreamcli validate: $(cat "$work/as.txt")"
    check_run "$work/stage/opt/km290q" "$work/stage"
    ;;
package)
    # gzip rather than the package's xz: the test build's programs are large.
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >/dev/null
    deb=$work/pkg/km290q_${version}_$(dpkg --print-architecture).deb
    [[ -f $deb ]] || { fail "no $deb"; exit 1; }
    [[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package's version is not $version"
    depends=$(dpkg-deb -f "$deb" Depends)
    for lib in libqt6widgets6 libqt6serialport6 libqt6multimedia6; do
        [[ $depends == *"$lib"* ]] || fail "the package does not depend on $lib: $depends"
    done
    outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -vx '\./' || true)
    [[ -z $outside ]] || fail "files outside /usr: $outside"
    dpkg-deb -x "$deb" "$work/root"
    check_layout "$work/root/usr"
    check_run "$work/root/usr" "$work/root"
    ;;
esac
((failures == 0)) && echo "all checks passed"
exit $((failures > 0))

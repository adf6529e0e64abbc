#!/usr/bin/env bash
# One check of the Debian package, named by its first argument; CTest gives the
# build tree, sources, version and application id in the environment. Exit 77
# (skipped) with the reason when a tool is missing: scripts/bootstrap installs
# them all.
set -euo pipefail
step=$1
build=$QVX_BUILD
work=$QVX_WORK
app=$QVX_APP_ID
packaging="$build/packaging"
deb="$work/quorvix_${QVX_VERSION}_$(dpkg --print-architecture).deb"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || {
      echo "skipped: $tool is not installed (scripts/bootstrap installs it)"
      exit 77
    }
  done
}
need_deb() {
  [[ -f "$deb" ]] || fail "no package $deb (the test PackageDeb makes it)"
}
# Every long option a text names, one a line.
options_of() { grep -o -- '--[a-z][a-z-]*' | sort -u; }
# The man page's source with groff's escaped hyphens plain.
page_source() { sed 's/\\-/-/g' "$QVX_SOURCE/packaging/man/$1.1"; }

desktop_entries() {
  need desktop-file-validate
  for entry in "$packaging/$app.desktop" "$packaging/$app.Practice.desktop"; do
    echo "desktop-file-validate $(basename "$entry")"
    desktop-file-validate "$entry" || fail "$(basename "$entry") is not valid"
    # The entry starts the package's starter with options it knows.
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    read -r program args <<<"$exec_line"
    [[ "$program" == quorvix ]] || fail "$entry starts $program, not quorvix"
    for option in $args; do
      "$packaging/quorvix" --help | grep -q -- "^  $option " || fail "quorvix does not know $option"
    done
    grep -q "^Icon=$app$" "$entry" || fail "$entry has not the icon $app"
  done
}

metainfo() {
  need appstreamcli
  local file="$packaging/$app.metainfo.xml"
  echo "appstreamcli validate --no-net --pedantic $(basename "$file")"
  appstreamcli validate --no-net --pedantic "$file" || fail "the metainfo is not valid"
  # The newest release is this version: a version without its release entry fails.
  newest=$(grep -o '<release version="[^"]*"' "$file" | head -1 | cut -d'"' -f2)
  [[ "$newest" == "$QVX_VERSION" ]] || fail "newest release $newest, the project is $QVX_VERSION"
  launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$file")
  [[ -f "$packaging/$launchable" ]] || fail "the launchable $launchable is no entry of the package"
  # Each screenshot is one scripts/screenshots took and the repository keeps.
  grep -o '<image>[^<]*</image>' "$file" | sed 's:<image>.*/\([^/]*\)</image>:\1:' |
    while read -r shot; do
      [[ -s "$QVX_SOURCE/packaging/screenshots/$shot" ]] || fail "no screenshot $shot"
    done
}

man_pages() {
  need man
  for page in quorvix qvxcli qvxserver; do
    echo "man -l $page.1"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$QVX_SOURCE/packaging/man/$page.1" 2>&1 >/dev/null)
    [[ -z "$warnings" ]] || fail "$page.1: $warnings"
  done
  # Every option and command the programs' help names is in their page.
  local bin="$build/bin" missing=""
  check_page() {
    local page=$1 source
    source=$(page_source "$page")
    while read -r word; do
      grep -q -- "$word" <<<"$source" || missing+=" $page:$word"
    done
  }
  check_page qvxserver < <("$bin/qvxserver" --help | options_of)
  check_page quorvix < <("$packaging/quorvix" --help | options_of)
  commands=$("$bin/qvxcli" --help | head -1 | sed 's/^usage: qvxcli //; s/ \[options\]$//' |
    tr '|' '\n' | sed 's/ \.\.\.$//')
  check_page qvxcli < <(for command in $commands; do "$bin/qvxcli" "$command" --help; done | options_of)
  local cli_page
  cli_page=$(page_source qvxcli)
  for command in $commands; do
    grep -Eq "^\.BR? (.*\" )?$command( |\"|\$)" <<<"$cli_page" ||
      missing+=" qvxcli:$command"
  done
  [[ -z "$missing" ]] || fail "not in the man pages:$missing"
}

make_deb() {
  need cpack dpkg-deb dpkg-shlibdeps
  rm -rf "$work"
  mkdir -p "$work"
  echo "cpack -G DEB from $build"
  (cd "$build" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
  [[ -f "$deb" ]] || { ls "$work"; fail "cpack wrote no $(basename "$deb")"; }
  dpkg-deb --info "$deb"
}

lintian_check() {
  need lintian
  need_deb
  echo "lintian $(basename "$deb")"
  local out rc=0
  out=$(lintian --fail-on error --no-tag-display-limit --display-info "$deb" 2>&1) || rc=$?
  grep -v 'running with root privileges' <<<"$out" || true
  [[ $rc -eq 0 ]] || fail "lintian found errors"
}

install_check() {
  need dpkg-deb file
  need_deb
  local root="$work/root"
  rm -rf "$root" "$work/data" "$work/home"
  dpkg-deb -x "$deb" "$root"
  [[ "$(dpkg-deb -f "$deb" Version)" == "$QVX_VERSION" ]] || fail "package version"
  dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "no library dependencies"
  for f in usr/bin/quorvix usr/bin/qvxcli usr/bin/qvxserver \
    usr/lib/quorvix/{qvxpro,qvxtum,qvxcli,qvxserver,Simplified.lng,English.lng,Traditional.lng} \
    usr/lib/quorvix/{Chart.ind,Distribution.dst,qvx.ico} \
    usr/share/applications/{$app.desktop,$app.Practice.desktop} usr/share/metainfo/$app.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/$app.svg usr/share/icons/hicolor/256x256/apps/$app.png \
    usr/share/man/man1/{quorvix,qvxcli,qvxserver}.1.gz usr/share/doc/quorvix/copyright \
    usr/lib/systemd/user/quorvix-practice.service; do
    [[ -e "$root/$f" ]] || fail "the package has no /$f"
  done
  file "$root/usr/share/icons/hicolor/256x256/apps/$app.png" | grep -q '256 x 256' ||
    fail "the PNG icon is not 256 px"
  # Uninstalling touches no user's files: the package has no maintainer scripts.
  scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -Ev '^\./(control|md5sums|shlibs|triggers)?$' || true)
  [[ -z "$scripts" ]] || fail "maintainer scripts: $scripts"

  echo "the programs from the extracted package print $QVX_VERSION"
  for p in qvxcli qvxserver quorvix; do
    [[ "$("$root/usr/bin/$p" --version)" == "$p $QVX_VERSION" ]] || fail "$p --version"
  done
  for p in qvxpro qvxtum; do
    [[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/lib/quorvix/$p" --version)" == "$p $QVX_VERSION" ]] ||
      fail "$p --version"
  done
  "$root/usr/bin/qvxserver" --help | grep -q -- '--demo-account' || fail "qvxserver --help"
  if command -v systemd-analyze >/dev/null; then
    systemd-analyze verify --man=no "$root/usr/lib/systemd/user/quorvix-practice.service" ||
      fail "the practice server's unit"
  fi

  echo "first start: the user's installation laid out from the template"
  local data="$work/data" home="$work/home"
  mkdir -p "$home"
  start() { env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$data" "$root/usr/bin/quorvix" "$@"; }
  [[ "$(start --layout)" == "$data/quorvix" ]] || fail "quorvix --layout printed another directory"
  local user="$data/quorvix" template="$root/usr/lib/quorvix"
  for f in "$template"/*; do
    cmp -s "$f" "$user/$(basename "$f")" || fail "$(basename "$f") not laid out"
  done
  for p in qvxpro qvxtum qvxcli qvxserver; do
    [[ -x "$user/$p" && -w "$user/$p" ]] || fail "$p is not the user's own program"
  done
  "$user/qvxcli" dist read "$user/Distribution.dst" | grep -qx 'TradePort=4791' ||
    fail "the descriptor does not name the practice server"
  "$user/qvxcli" dist read "$user/Distribution.dst" | grep -qx 'UpdateHost=' ||
    fail "the template's descriptor names an update server"

  echo "later starts keep the user's files; a new package version replaces the programs only"
  echo "user's own" >"$user/Chart.ind"
  echo "user's own" >"$user/user.cfg"
  echo "stale" >"$user/qvxpro"
  start --layout >/dev/null
  [[ "$(cat "$user/qvxpro")" == stale ]] || fail "the same version laid out the programs again"
  echo 0.0 >"$user/.package-version"
  start --layout >/dev/null
  cmp -s "$template/qvxpro" "$user/qvxpro" || fail "a new version left the old program"
  [[ -x "$user/qvxpro" ]] || fail "the replaced program is not executable"
  [[ "$(cat "$user/Chart.ind")" == "user's own" ]] || fail "the user's Chart.ind was overwritten"
  [[ "$(cat "$user/user.cfg")" == "user's own" ]] || fail "the user's user.cfg was overwritten"
  if start --no-such-option 2>/dev/null; then fail "an unknown option was accepted"; fi

  echo "the terminal starts directly, or through the launcher when an update server is named"
  for p in qvxpro qvxtum; do
    printf '#!/bin/sh\necho %s "$@"\n' "$p" >"$user/$p"
  done
  [[ "$(start)" == "qvxpro -QVXUM" ]] || fail "the practice installation did not start the terminal"
  "$user/qvxcli" dist write --from "$QVX_SOURCE/resources/demo/Distribution.ini" \
    --out "$user/Distribution.dst" >/dev/null
  [[ "$(start)" == "qvxtum" ]] || fail "an installation with an update server did not start the launcher"
  echo "ok"
}

case "$step" in
  DesktopEntries) desktop_entries ;;
  Metainfo) metainfo ;;
  ManPages) man_pages ;;
  Deb) make_deb ;;
  Lintian) lintian_check ;;
  Install) install_check ;;
  *) fail "unknown step $step" ;;
esac

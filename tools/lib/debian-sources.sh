# Unpacks Debian source packages for the cross builds (tools/build-windows,
# tools/build-web). Sourced; the caller sets $cache and $tool (its name, for
# messages) and has a say() function.

# apt-get source needs deb-src entries; Debian 12 ships only deb ones.
enable_sources() {
  if apt-get source --print-uris libsdl2 >/dev/null 2>&1; then return; fi
  [ "$(id -u)" -eq 0 ] || {
    echo "$tool: apt-get source needs deb-src entries; as root, add 'deb-src' to the" >&2
    echo "  'Types:' lines of /etc/apt/sources.list.d/debian.sources and run apt-get update" >&2
    exit 1
  }
  say "enabling Debian's source package lists"
  local f=/etc/apt/sources.list.d/debian.sources
  if [ -f "$f" ]; then
    sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"
  elif [ -f /etc/apt/sources.list ]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >/etc/apt/sources.list.d/nightacre-src.list
  fi
  apt-get update -qq
}

# Unpacks a source package into $cache/src (once) and prints its folder.
fetch() {
  local pkg=$1 dir
  dir=$(find "$cache/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | sort | tail -n 1)
  if [ -z "$dir" ]; then
    enable_sources
    (cd "$cache/src" && apt-get source -qq "$pkg" >"$cache/src/$pkg.log" 2>&1) || {
      echo "$tool: apt-get source $pkg failed:" >&2; cat "$cache/src/$pkg.log" >&2; exit 1; }
    dir=$(find "$cache/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | sort | tail -n 1)
  fi
  echo "$dir"
}

# The licence texts of a built library, into $prefix/licenses/PKG.
keep_licences() {
  local pkg=$1 src=$2
  mkdir -p "$prefix/licenses/$pkg"
  find "$src" -maxdepth 1 \( -iname 'LICENSE*' -o -iname 'COPYING*' \) -exec cp {} "$prefix/licenses/$pkg/" \;
  [ "$pkg" != freetype ] || cp "$src/docs/FTL.TXT" "$prefix/licenses/$pkg/" 2>/dev/null || true
}

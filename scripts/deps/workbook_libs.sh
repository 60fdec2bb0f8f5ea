#!/usr/bin/env bash
# The workbook libraries (libxlsxwriter, minizip, zlib, expat) as static
# libraries, built from Debian's own sources: the sources of the -dev
# packages zlib1g-dev, libminizip-dev, libexpat1-dev and libxlsxwriter-dev,
# so every build carries the same code and Debian's fixes.
#
#   bash scripts/deps/workbook_libs.sh TARGET...
#
# TARGET is one of
#   native               the build machine: libxlsxwriter alone (Debian ships
#                        no static one), over Debian's static minizip and zlib
#                        (libminizip-dev, zlib1g-dev), with its bundled MD5
#                        where Debian's shared one loads OpenSSL's libcrypto
#   i686-w64-mingw32     the Windows programs users get
#   x86_64-w64-mingw32   what the Windows stage runs where no 32-bit program
#                        starts
# (native not together with the Windows targets). scripts/deps/base.sh builds
# native; win_libs.sh (scripts/deps/win.sh) the Windows ones. Each target gets
# a prefix of its own, outside the clone:
#
#   native: ${KESTRIN_WORKLIBS_ROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrin/worklibs}/native
#     include/  xlsxwriter.h xlsxwriter/*.h
#     lib/      libxlsxwriter.a
#     kestrin-worklibs.txt  what the prefix was built from (written last)
#   Windows: ${KESTRIN_WINLIBS_ROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrin/winlibs}/TARGET
#     include/  zlib.h zconf.h, minizip/*.h, expat.h expat_external.h,
#               xlsxwriter.h xlsxwriter/*.h
#     lib/      libz.a libminizip.a libexpat.a libxlsxwriter.a
#     kestrin-winlibs.txt   what the prefix was built from (written last)
#   TARGET.log beside it: the output of the last build
#
# cmake/workbook_libraries.cmake takes native's prefix (KESTRIN_WORKBOOK_LIBS);
# the toolchain files point KESTRIN_WINLIBS at the Windows ones
# (cmake/mingw-common.cmake).
#
# A prefix is built once. Its marker file records the newest source version
# of each package that apt lists, and this script's recipe number (native's
# also the installed versions of libminizip-dev and zlib1g-dev); a later
# run that finds the same leaves the prefix as it is (and needs no network).
# A prefix is built in a temporary folder beside it and renamed into place
# when complete, so a run cut short leaves none that looks finished.
#
# Where the newest source can't be fetched (a mirror without the security
# suite's pool, say), the next older one listed is taken, and the marker says
# so. apt checks every file it fetches against the suite's signed index.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
sudo=""
if [ "$(id -u)" != 0 ]; then sudo="sudo"; fi
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

# Raise it when the way the libraries are built changes: every prefix is
# then built anew.
recipe=1
cache=${XDG_CACHE_HOME:-$HOME/.cache}/kestrin
jobs=$(nproc)
if [ "$jobs" -gt 2 ]; then jobs=2; fi  # the machine's other builds need the rest

[ $# -gt 0 ] || { echo "usage: $0 native | $0 i686-w64-mingw32|x86_64-w64-mingw32..." >&2; exit 2; }
targets=("$@")
toolchain_of() {
  case "$1" in
    i686-w64-mingw32) echo "$repo/cmake/toolchain-mingw-i686.cmake" ;;
    x86_64-w64-mingw32) echo "$repo/cmake/toolchain-mingw-x86_64.cmake" ;;
    native) echo "" ;;
    *) echo "unknown target $1 (native, i686-w64-mingw32 or x86_64-w64-mingw32)" >&2; return 1 ;;
  esac
}
compiler_package_of() {
  case "$1" in
    i686-w64-mingw32) echo g++-mingw-w64-i686-posix ;;
    x86_64-w64-mingw32) echo g++-mingw-w64-x86-64-posix ;;
  esac
}
for target in "${targets[@]}"; do toolchain_of "$target" >/dev/null; done
if [[ " ${targets[*]} " == *" native "* ]]; then
  [ ${#targets[@]} = 1 ] || { echo "FAIL: native is built alone, not with the Windows targets" >&2; exit 2; }
  native=1
  # The binary packages whose sources are built, in the order they are built.
  packages=(libxlsxwriter-dev)
  # What libxlsxwriter is compiled and linked against: Debian's own.
  system_packages=(libminizip-dev zlib1g-dev)
  root=${KESTRIN_WORKLIBS_ROOT:-$cache/worklibs}
  marker=kestrin-worklibs.txt
else
  native=0
  packages=(zlib1g-dev libminizip-dev libexpat1-dev libxlsxwriter-dev)
  system_packages=()
  root=${KESTRIN_WINLIBS_ROOT:-$cache/winlibs}
  marker=kestrin-winlibs.txt
fi

# --- What the build needs -----------------------------------------------------
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
# dpkg-dev: dpkg-source, which unpacks the sources and applies Debian's patches.
# native: gcc, and Debian's minizip and zlib to build against.
if [ "$native" = 1 ]; then compilers=(gcc "${system_packages[@]}"); else compilers=(); fi
for pkg in dpkg-dev cmake make "${compilers[@]}" $(for t in "${targets[@]}"; do compiler_package_of "$t"; done); do
  installed "$pkg" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "== installing: ${missing[*]}"
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# --- One run at a time; what an earlier run cut short left is removed ---------
mkdir -p "$root"
exec 8>"$root/.lock"
if ! flock -n 8; then
  echo "== waiting for another run to finish with $root"
  flock -w 3600 8 || { echo "FAIL: $root stayed locked" >&2; exit 1; }
fi
rm -rf "$root"/.work.* "$root"/.new.* "$root"/.old.*
work=$(mktemp -d "$root/.work.XXXXXX")
trap 'rm -rf "$work" "$root"/.new.* "$root"/.old.*' EXIT

# --- The sources: deb-src entries where apt has none --------------------------
sources_listed() { (cd "$work" && apt-get source --print-uris "${packages[@]}" >/dev/null 2>&1); }
if ! sources_listed; then
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || { echo "FAIL: no release code name in /etc/os-release" >&2; exit 1; }
  # Suites of which apt already knows the sources.
  with_sources=$(apt-get indextargets --format '$(CREATED_BY) $(RELEASE)' | awk '$1 == "Sources" { print $2 }')
  added=()
  # The release's main suite, and its -updates and -security suites where
  # the machine takes packages from them, each from the mirror that serves
  # its packages.
  for suite in "$codename" "$codename-updates" "$codename-security"; do
    mirror=$(apt-cache policy | awk -v suite="$suite/main" '$3 == suite { print $2; exit }')
    [ -n "$mirror" ] || continue
    if ! grep -qx "$suite" <<<"$with_sources"; then
      echo "== adding the sources of the suite $suite ($mirror) to apt's sources"
      echo "deb-src $mirror $suite main" | $sudo tee -a "/etc/apt/sources.list.d/$codename-deb-src.list" >/dev/null
      added+=("$suite")
    fi
  done
  $sudo apt-get update -q
  sources_listed || {
    echo "FAIL: apt finds no sources of ${packages[*]} (sources of suites added: ${added[*]:-none})" >&2
    exit 1
  }
fi

# newest_first VERSION...: the versions, newest first, by dpkg's order.
newest_first() {
  local sorted=() v i
  for v in "$@"; do
    i=${#sorted[@]}
    sorted+=("$v")
    while [ "$i" -gt 0 ] && dpkg --compare-versions "${sorted[i - 1]}" lt "$v"; do
      sorted[i]=${sorted[i - 1]}
      i=$((i - 1))
    done
    sorted[i]=$v
  done
  printf '%s\n' "${sorted[@]}"
}

# The source package of each binary package, and the versions apt lists.
declare -A source_of versions_of
key="recipe $recipe"
for pkg in "${packages[@]}"; do
  src=$(apt-cache showsrc "$pkg" | sed -n 's/^Package: //p' | sort -u)
  [ "$(wc -w <<<"$src")" = 1 ] || { echo "FAIL: no single source package builds $pkg: ${src:-none}" >&2; exit 1; }
  source_of[$pkg]=$src
  # shellcheck disable=SC2046  # versions hold no blanks
  versions_of[$pkg]=$(newest_first $(apt-cache showsrc --only-source "$src" | sed -n 's/^Version: //p' | sort -u))
  key+=$'\n'"listed $src $(head -n1 <<<"${versions_of[$pkg]}")"
done
for pkg in "${system_packages[@]}"; do
  key+=$'\n'"against $pkg $(dpkg-query -W -f='${Version}' "$pkg")"
done

todo=()
for target in "${targets[@]}"; do
  prefix=$root/$target
  if [ -f "$prefix/$marker" ] && [ "$(grep -v -e '^#' -e '^built ' "$prefix/$marker")" = "$key" ]; then
    echo "== $target: up to date ($(grep '^built ' "$prefix/$marker" | cut -d' ' -f2- | tr '\n' ',' | sed 's/,$//; s/,/, /g'))"
  else
    todo+=("$target")
  fi
done

# --- Fetch: the newest version that can be had -------------------------------
# fetch PKG: unpacks the source of PKG into $work/src/SOURCE (Debian's patches
# applied); adds "built SOURCE VERSION" to $built.
built=""
fetch() {
  local pkg=$1 src=${source_of[$1]} v dsc log
  mkdir -p "$work/dl"
  log=$work/dl/$src.log
  for v in ${versions_of[$pkg]}; do
    if (cd "$work/dl" && apt-get source -q --download-only --only-source "$src=$v") >"$log" 2>&1; then
      dsc=$work/dl/${src}_${v#*:}.dsc
      dpkg-source -x "$dsc" "$work/src/$src" >>"$log" 2>&1 || {
        cat "$log" >&2
        echo "FAIL: the source $src $v did not unpack" >&2
        return 1
      }
      echo "== source $src $v"
      built+=$'\n'"built $src $v"
      return 0
    fi
    echo "note: the source $src $v could not be fetched: $(grep -m1 '^E: ' "$log" || tail -n1 "$log")"
  done
  echo "FAIL: no version of the source $src could be fetched" >&2
  return 1
}
if [ ${#todo[@]} -gt 0 ]; then
  mkdir -p "$work/src"
  for pkg in "${packages[@]}"; do fetch "$pkg"; done

  if [ "$native" = 0 ]; then
    # Two changes to the sources, for the Windows build (native builds
    # libxlsxwriter alone, as it is):
    # - expat: Debian builds it with its autotools files, which define XML_DTD
    #   and XML_NS as 1, and Debian's patches test "XML_DTD == 1"; the config
    #   header of the CMake build used here defines them empty, so there they
    #   get the value 1 too.
    sed -i 's/^#cmakedefine \(XML_DTD\|XML_NS\)$/#cmakedefine \1 1/' "$work/src/expat/expat/expat_config.h.cmake"
    # - libxlsxwriter: its Windows code opens the workbook (and images) by
    #   UTF-8 names turned into UTF-16 ones; packager.c and utility.c leave that
    #   code out for MinGW by undefining _WIN32, and so would write a name
    #   outside the ANSI code page garbled. That undefinition is dropped.
    for file in "$work/src/libxlsxwriter/src/packager.c" "$work/src/libxlsxwriter/src/utility.c"; do
      if grep -q '^#undef _WIN32$' "$file"; then
        perl -0pi -e 's/#ifdef __MINGW32__\n#undef _WIN32\n#endif\n//g' "$file"
        ! grep -q '^#undef _WIN32$' "$file" || { echo "FAIL: $file: _WIN32 is still undefined for MinGW" >&2; exit 1; }
      else
        echo "note: $file no longer undefines _WIN32 for MinGW"
      fi
    done
  fi
fi

# --- Build --------------------------------------------------------------------
# run LOG COMMAND...: runs a build step with its output added to LOG; when
# the step fails, shows the end of LOG.
run() {
  local log=$1
  shift
  if ! "$@" >>"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "FAIL: $* (whole log: $log)" >&2
    return 1
  fi
}

# The source files' names that the libraries keep (libxlsxwriter's error
# messages name them) are relative ones, not those of the temporary folder:
# the programs carry no path of the build machine, and a rebuild gives the
# same libraries.
cflag_paths="-ffile-prefix-map=$work/="

# static_c_lib TARGET LIBRARY SRCDIR FILE... -- CFLAGS...: compiles the C
# files into DEST/lib/libLIBRARY.a with the target's compiler.
static_c_lib() {
  local target=$1 name=$2 dir=$3 objs=() file
  shift 3
  local files=()
  while [ "$1" != -- ]; do files+=("$1"); shift; done
  shift
  local out=$build/$name
  mkdir -p "$out" "$dest/lib"
  for file in "${files[@]}"; do
    run "$log" "$target-gcc-posix" -O2 -DNDEBUG "$cflag_paths" "$@" -c "$dir/$file" -o "$out/${file%.c}.o"
    objs+=("$out/${file%.c}.o")
  done
  run "$log" "$target-ar" rcs "$dest/lib/lib$name.a" "${objs[@]}"
}

# build_native: libxlsxwriter alone into $dest, static, for the build
# machine. Debian's own build of it, but static, and with its bundled MD5
# (image deduplication) instead of OpenSSL's: libcrypto, loaded and relocated
# at every start, cost kestrin-cli most of its start-up. Over Debian's
# minizip (USE_SYSTEM_MINIZIP: its own copy of minizip's zip code stays out)
# and zlib, which the program links from their static libraries. Position
# independent code, as the programs are.
build_native() {
  run "$log" cmake -S "$work/src/libxlsxwriter" -B "$build/xlsxwriter" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$cflag_paths" -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF \
    -DUSE_SYSTEM_MINIZIP=ON -DUSE_OPENSSL_MD5=OFF -DUSE_NO_MD5=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
  run "$log" cmake --build "$build/xlsxwriter" -j"$jobs"
  run "$log" cmake --install "$build/xlsxwriter" --prefix "$dest"
  # No OpenSSL wanted: the library defines the MD5 functions itself.
  local defined
  defined=$(nm --defined-only "$dest/lib/libxlsxwriter.a" 2>/dev/null)
  if ! grep -q ' T MD5_Init$' <<<"$defined"; then
    echo "FAIL: native: libxlsxwriter.a has no MD5 of its own, it wants OpenSSL's (log: $log)" >&2
    return 1
  fi
}

build_target() {
  local target=$1 prefix=$root/$1 toolchain
  toolchain=$(toolchain_of "$target")
  dest=$(mktemp -d "$root/.new.$target.XXXXXX")
  chmod 755 "$dest"  # mktemp's folder is the user's alone
  build=$work/build-$target
  log=$root/$target.log
  rm -f "$log"
  mkdir -p "$build" "$dest/include/minizip"
  local start=$SECONDS
  local libs=(z minizip expat xlsxwriter) lib

  if [ "$target" = native ]; then
    rmdir "$dest/include/minizip"
    build_native
    libs=(xlsxwriter)
  else
    # zlib: its library sources compiled here (Debian's source leaves out
    # zlib's makefile for Windows, and its CMake build makes the DLL and the
    # examples too); the headers as they ship.
    local z=$work/src/zlib
    static_c_lib "$target" z "$z" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c \
      infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c --
    cp "$z/zlib.h" "$z/zconf.h" "$dest/include/"

    # minizip: what Debian's libminizip holds, with iowin32 (the Windows file
    # functions, which libxlsxwriter opens its workbooks with) as its build
    # adds on Windows; the headers in include/minizip as Debian installs them.
    local m=$work/src/minizip
    static_c_lib "$target" minizip "$m" ioapi.c mztools.c unzip.c zip.c iowin32.c -- -I"$dest/include"
    cp "$m"/{crypt.h,ioapi.h,mztools.h,unzip.h,zip.h,iowin32.h} "$dest/include/minizip/"

    # The CMake builds: installed prefix written into their pkg-config files is
    # the final one; the files go to the temporary folder.
    local cmake_common=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$cflag_paths"
                        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF)

    # expat: the library alone, static (users define XML_STATIC).
    run "$log" cmake -S "$work/src/expat/expat" -B "$build/expat" "${cmake_common[@]}" \
      -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
      -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF
    run "$log" cmake --build "$build/expat" -j"$jobs"
    run "$log" cmake --install "$build/expat" --prefix "$dest"

    # libxlsxwriter over this minizip and zlib (USE_SYSTEM_MINIZIP: its own
    # copy of minizip's zip code stays out, so no zip symbol is defined twice).
    # USE_STANDARD_TMPFILE off: it makes its temporary files itself, in the
    # folder of the workbook's tmpdir option first (then TMP, TEMP, the current
    # folder), where Windows' tmpfile() would use the root of the drive. Its
    # MD5 (image deduplication) is its bundled one: Debian's build takes
    # OpenSSL's.
    run "$log" cmake -S "$work/src/libxlsxwriter" -B "$build/xlsxwriter" "${cmake_common[@]}" \
      -DUSE_SYSTEM_MINIZIP=ON -DUSE_STANDARD_TMPFILE=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
      -DZLIB_INCLUDE_DIR="$dest/include" -DZLIB_LIBRARY="$dest/lib/libz.a" \
      -DMINIZIP_INCLUDE_DIR="$dest/include" -DMINIZIP_LIBRARY="$dest/lib/libminizip.a"
    run "$log" cmake --build "$build/xlsxwriter" -j"$jobs"
    run "$log" cmake --install "$build/xlsxwriter" --prefix "$dest"
  fi

  for lib in "${libs[@]}"; do
    [ -f "$dest/lib/lib$lib.a" ] || { echo "FAIL: $target: lib/lib$lib.a was not built (log: $log)" >&2; return 1; }
  done
  # The marker last; then the prefix, complete, replaces the old one.
  {
    echo "# The workbook libraries for $target, built by scripts/deps/workbook_libs.sh on $(date -u +%Y-%m-%dT%H:%M:%SZ)"
    echo "# from the sources of ${packages[*]} ('listed': the newest that apt lists;"
    echo "# 'built': the one fetched and built)."
    echo "$key"
    echo "${built#$'\n'}"
  } >"$dest/$marker"
  if [ -e "$prefix" ]; then mv "$prefix" "$(mktemp -u "$root/.old.$target.XXXXXX")"; fi
  mv "$dest" "$prefix"
  rm -rf "$root"/.old.*
  echo "== $target: built in $((SECONDS - start)) s"
}

for target in "${todo[@]}"; do
  echo "== building the workbook libraries for $target (log: $root/$target.log)"
  build_target "$target"
done

for target in "${targets[@]}"; do
  if [ "$native" = 1 ]; then
    echo "== KESTRIN_WORKBOOK_LIBS: $root/$target"
  else
    echo "== KESTRIN_WINLIBS for $target: $root/$target"
  fi
done

#!/usr/bin/env bash
# Packs, aligns and signs an APK around a native library with Debian's aapt, zipalign and apksigner, and
# reads it back. Without the NDK and the SDK's android.jar this stays a packaging check: the library is a
# host-built stand-in (x86_64, linked against glibc, so no phone would load it), the manifest's framework
# attributes come from a small table with their public resource ids, and there is no classes.dex.
# The key is made for this run and deleted with it. Writes build/apk/fishbone-run-check.apk.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh --apk
out=build/apk
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The framework attributes the manifest uses, with the ids every Android release gives them.
mkdir -p "$work/framework/res/values"
echo '<manifest package="android"/>' >"$work/framework/AndroidManifest.xml"
attrs=(
    "versionCode integer 0x0101021b" "versionName string 0x0101021c" "minSdkVersion integer 0x0101020c"
    "targetSdkVersion integer 0x01010270" "glEsVersion integer 0x01010281" "required boolean 0x0101028e"
    "name string 0x01010003" "label string 0x01010001" "exported boolean 0x01010010"
    "extractNativeLibs boolean 0x010104ea"
)
{
    echo '<resources>'
    for a in "${attrs[@]}"; do
        read -r name format id <<<"$a"
        echo "  <attr name=\"$name\" format=\"$format\"/>"
        echo "  <public type=\"attr\" name=\"$name\" id=\"$id\"/>"
    done
    cat <<'XML'
  <attr name="screenOrientation"><enum name="portrait" value="1"/></attr>
  <public type="attr" name="screenOrientation" id="0x0101001e"/>
  <attr name="configChanges">
    <flag name="locale" value="0x0004"/><flag name="keyboard" value="0x0010"/>
    <flag name="keyboardHidden" value="0x0020"/><flag name="navigation" value="0x0040"/>
    <flag name="orientation" value="0x0080"/><flag name="screenLayout" value="0x0100"/>
    <flag name="uiMode" value="0x0200"/><flag name="screenSize" value="0x0400"/>
    <flag name="smallestScreenSize" value="0x0800"/><flag name="layoutDirection" value="0x2000"/>
  </attr>
  <public type="attr" name="configChanges" id="0x0101001f"/>
</resources>
XML
} >"$work/framework/res/values/attrs.xml"
aapt package -f -x -M "$work/framework/AndroidManifest.xml" -S "$work/framework/res" -F "$work/framework.apk"

# Stand-ins for SDL and the game, laid out as the NDK build lays them out.
native="$work/native/lib/x86_64"
mkdir -p "$native"
echo 'int SDL_Init(unsigned flags) { return (int)flags & 0; }' >"$work/sdl.c"
printf '%s\n' 'int SDL_Init(unsigned flags);' \
    'int SDL_main(int argc, char** argv) { (void)argc; (void)argv; return SDL_Init(0); }' >"$work/main.c"
cc -shared -fPIC -O2 -Wl,-soname,libSDL2.so -o "$native/libSDL2.so" "$work/sdl.c"
cc -shared -fPIC -O2 -o "$native/libmain.so" "$work/main.c" -L"$native" -lSDL2

# Libraries stored uncompressed and page-aligned, so the system maps them straight from the APK.
aapt package -f -M android/AndroidManifest.xml -I "$work/framework.apk" -0 so -F "$work/unaligned.apk" "$work/native"
zipalign -f -p 4 "$work/unaligned.apk" "$work/aligned.apk"

pass=$(head -c 24 /dev/urandom | base64 | tr -d '/+=')
export FISHBONE_APK_PASS="$pass"
keytool -genkeypair -noprompt -keystore "$work/check.p12" -storetype PKCS12 -storepass:env FISHBONE_APK_PASS \
    -alias check -keyalg RSA -keysize 2048 -validity 2 -dname "CN=Fishbone Run packaging check" 2>/dev/null
apksigner sign --ks "$work/check.p12" --ks-pass env:FISHBONE_APK_PASS --ks-key-alias check \
    --out "$out/fishbone-run-check.apk" "$work/aligned.apk"
apk="$out/fishbone-run-check.apk"

fail() {
    echo "apk-check: $*" >&2
    exit 1
}
zipalign -c -p 4 "$apk" >/dev/null || fail "not aligned"
apksigner verify --verbose "$apk" >"$work/verify.txt" || fail "the signature does not verify"
grep -q 'Verified using v2 scheme (APK Signature Scheme v2): true' "$work/verify.txt" || fail "no v2 signature"
aapt dump badging "$apk" >"$work/badging.txt"
for want in "package: name='com.fishbone.run' versionCode='1' versionName='0.1'" "sdkVersion:'24'" \
    "targetSdkVersion:'33'" "native-code: 'x86_64'" "uses-gl-es: '0x30000'" "launchable-activity: name='org.libsdl.app.SDLActivity'"; do
    grep -qF "$want" "$work/badging.txt" || fail "the manifest does not read back: no $want"
done
stored=$(aapt list -v "$apk" | awk '$NF ~ /^lib\/x86_64\/lib.*\.so$/ && $2 == "Stored" { n++ } END { print n + 0 }')
[ "$stored" -eq 2 ] || fail "the native libraries are compressed"
echo "apk-check: $apk packed, aligned and signed ($(stat -c %s "$apk") bytes)"
grep -E '^Verified using|^Number of signers' "$work/verify.txt"

# shellcheck shell=bash
# file:// URI of an absolute name, each byte but letters, digits, "-._~/" percent-encoded.
file_uri() {
  local LC_ALL=C name=$1 uri='file://' i char
  for ((i = 0; i < ${#name}; i++)); do
    char=${name:i:1}
    case $char in
      [A-Za-z0-9/._~-]) uri+=$char ;;
      *) uri+=$(printf '%%%02X' "'$char") ;;
    esac
  done
  printf '%s\n' "$uri"
}

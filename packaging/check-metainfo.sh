#!/usr/bin/env bash
# Validates the generated metainfo pedantically and fails on any remark but one: AppStream 0.16 (Debian
# 12) does not know the <developer> element of AppStream 1.0 yet and notes it as an unknown tag (the
# file keeps <developer_name> for it). The newest release must be the project's version, and every
# release must say what it brought. Usage: check-metainfo.sh APPSTREAMCLI METAINFO VERSION
set -euo pipefail
appstreamcli="$1" metainfo="$2" version="$3"
fail() {
  echo "metainfo_valid: $*" >&2
  exit 1
}

status=0
out=$("$appstreamcli" validate --pedantic --no-net --explain "$metainfo" 2>&1) || status=$?
echo "$out"
[[ $status -eq 0 ]] || fail "appstreamcli validate failed ($status)"
remarks=$(grep -E '^[EWIP]: ' <<<"$out" | grep -vE '^I: [^ ]+:[0-9]+: unknown-tag developer$' || true)
[[ -z "$remarks" ]] || fail "remarks beyond the known one: $remarks"

newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[[ "$newest" == "$version" ]] || fail "the newest release is \"$newest\", the project's version is $version"
releases=$(grep -c '<release ' "$metainfo")
described=$(awk '/<release /{r=1} r&&/<description>/{n++; r=0} END{print n+0}' "$metainfo")
[[ "$releases" -eq "$described" ]] || fail "$releases releases, $described with a description"
echo "metainfo_valid: ok"

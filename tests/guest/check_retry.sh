#!/bin/bash
# Checks which boots guest-run-suite tries again, with a stand-in for
# guest-image in place of qemu: a boot that dies of a signal before the
# guest has run anything is tried again, twice at most; nothing else is. A run
# that skipped the cases of its own code page fails. And HOMEURL_GUEST=skip
# boots nothing and reports a skip, never a pass.
# usage: check_retry.sh GUEST_RUN_SUITE
set -uo pipefail
suite=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
ulimit -c 0  # the stand-in kills itself with SIGSEGV

mkdir "$work/bundle"
: >"$work/bundle/run-tests.cmd"

# "path" and no argument print the image directory; each "boot" counts itself
# and acts out the next word of the plan, as qemu and the guest would.
cat >"$work/guest-image" <<'EOF'
#!/bin/bash
work=$(dirname "$0")
[ "${1:-}" = boot ] || { echo "$work/image"; exit 0; }
share=$3
echo boot >>"$work/boots"
read -r -a plan <"$work/plan"
outcome=${plan[$(($(wc -l <"$work/boots") - 1))]}
case $outcome in
  segv) kill -SEGV $$ ;;                # qemu crashes at start
  term) kill -TERM $$ ;;                # someone stops the run
  error) exit 1 ;;                      # qemu refuses to start
  hang) sleep 60 ;;                     # the boot limit ends it
  late-segv)                            # qemu crashes while the guest runs
    echo started >"$share/guest-commands.log"
    kill -SEGV $$ ;;
  pass | fail | skip-own)               # the guest runs the tests
    echo started >"$share/guest-commands.log"
    status=0
    [ "$outcome" != fail ] || status=1
    while read -r name _ code_page; do
      skips="0 skipped"
      [ "$outcome" != skip-own ] || skips="3 skipped (3 needs code page $code_page)"
      printf 'run-tests: 4 programs passed, 0 failed; cases 9 passed, 0 failed, %s\r\n' "$skips" \
        >"$share/logs/$name.log"
      echo $status >"$share/logs/$name.status"
    done <"$share/runs"
    echo 0 >"$share/guest-commands.status" ;;
esac
exit 0
EOF
chmod +x "$work/guest-image"

failures=0
# check PLAN SUITE_STATUS BOOTS [HOMEURL_GUEST]
check() {
  local plan=$1 want_status=$2 want_boots=$3 out status boots retries
  echo "$plan" >"$work/plan"
  rm -f "$work/boots"
  : >"$work/boots"
  out=$(HOMEURL_GUEST=${4:-} HOMEURL_GUEST_IMAGE_TOOL=$work/guest-image HOMEURL_GUEST_TIMEOUT=2s \
          "$suite" "$work/bundle" 2>&1)
  status=$?
  boots=$(wc -l <"$work/boots")
  retries=$(grep -c 'booting again' <<<"$out")
  # A skip must say so where a person reads it.
  if [ "$status" -eq "$want_status" ] && [ "$boots" -eq "$want_boots" ] &&
     [ "$retries" -eq $((want_boots > 0 ? want_boots - 1 : 0)) ] &&
     { [ "$want_status" -ne 77 ] || grep -q 'SKIPPED' <<<"$out"; }; then
    echo "ok: $plan: exit $status after $boots boots"
  else
    echo "FAILED: $plan: exit $status after $boots boots ($retries said so);" \
         "expected exit $want_status after $want_boots"
    mapfile -t lines <<<"$out"
    printf '  | %s\n' "${lines[@]}"
    failures=$((failures + 1))
  fi
}

check "pass" 0 1
check "segv pass" 0 2
check "segv segv pass" 0 3
check "segv segv segv pass" 1 3
check "late-segv pass" 1 1
check "fail pass" 1 1
check "skip-own pass" 1 1
check "hang pass" 1 1
check "error pass" 1 1
check "term pass" 1 1
check "pass" 77 0 skip
[ $failures -eq 0 ]

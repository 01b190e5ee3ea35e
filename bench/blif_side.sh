#!/usr/bin/env bash
# Side-by-side run of kelvane's engine and berkeley-abc on the same BLIF
# files: start-up against ABC's read_blif, start-up + 1,000 steps against
# ABC's read_blif; strash; &get; &sim -F 1000 -W 1. Wall time of whole
# processes, REPS alternating runs each, medians and ratios.
# Usage: bench/blif_side.sh [build-dir] [case ...]
#   case = gen:N (our generated circuit of N equations), adder:BITS,
#          multiplier:BITS (written by abc, flattened to two-input gates)
set -eu
dir=${1:-build/bench}
shift || true
reps=${REPS:-5}
steps=${STEPS:-1000}
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
  cases=(gen:1000 gen:10000 gen:100000 adder:4096 multiplier:64)
fi
[ -x "$dir/blif_side_ours" ] || { echo "no $dir/blif_side_ours" >&2; exit 1; }
command -v berkeley-abc >/dev/null || { echo "berkeley-abc is not installed" >&2; exit 1; }
ours=$(cd "$dir" && pwd)/blif_side_ours
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
now() { date +%s%N; }
# Wall milliseconds of one command.
timed() { local t0 t1; t0=$(now); "$@" >/dev/null 2>&1 || true; t1=$(now); echo "($t1 - $t0) / 1000000" | bc -l; }
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
printf "%-16s %7s %10s %10s %7s %12s %12s %7s %9s\n" case eqs ours_read abc_read read_x \
  ours_sim abc_sim sim_x ns/eq/step
for c in "${cases[@]}"; do
  kind=${c%%:*}; n=${c##*:}
  f=$work/$kind$n.blif
  case $kind in
    gen) "$ours" gen "$n" "$f" ;;
    adder|multiplier)
      sw=-a; [ "$kind" = multiplier ] && sw=-m
      (cd "$work" && berkeley-abc -c "gen -N $n $sw raw.blif; read raw.blif; strash; write_blif $f" \
        >/dev/null 2>&1) ;;
    *) echo "unknown case $c" >&2; continue ;;
  esac
  [ -s "$f" ] || { echo "no circuit for $c" >&2; continue; }
  info=$("$ours" run "$f" "$steps" 2>/dev/null)
  eqs=$(echo "$info" | sed -n 's/.* eqs=\([0-9]*\).*/\1/p')
  taken=$(echo "$info" | sed -n 's/.* taken=\([0-9]*\).*/\1/p')
  [ "$taken" = "$steps" ] || echo "warning: $c: $taken of $steps steps taken" >&2
  : >"$work/or"; : >"$work/ar"; : >"$work/os"; : >"$work/as"; : >"$work/st"
  for ((r = 0; r < reps; r++)); do
    timed "$ours" run "$f" 0 >>"$work/or"
    timed berkeley-abc -c "read_blif $f" >>"$work/ar"
    timed "$ours" run "$f" "$steps" >>"$work/os"
    timed berkeley-abc -c "read_blif $f; strash; &get; &sim -F $steps -W 1" >>"$work/as"
    "$ours" run "$f" "$steps" 2>/dev/null | sed -n 's/.*steps_ms=\([0-9.]*\).*/\1/p' >>"$work/st"
  done
  o_r=$(median <"$work/or"); a_r=$(median <"$work/ar")
  o_s=$(median <"$work/os"); a_s=$(median <"$work/as")
  st=$(median <"$work/st")
  printf "%-16s %7s %10.1f %10.1f %7.2f %12.1f %12.1f %7.2f %9.1f\n" "$c" "$eqs" "$o_r" "$a_r" \
    "$(echo "$o_r / $a_r" | bc -l)" "$o_s" "$a_s" "$(echo "$o_s / $a_s" | bc -l)" \
    "$(echo "$st * 1000000 / $steps / $eqs" | bc -l)"
done

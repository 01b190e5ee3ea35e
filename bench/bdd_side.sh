#!/usr/bin/env bash
# Side-by-side run of our BDD package and BuDDy on the same workloads:
# REPS alternating pairs per case, medians of time and peak RSS, ratios.
# Usage: bench/bdd_side.sh [build-dir] [case ...]   (case = problem:N)
set -eu
dir=${1:-build/bench}
shift || true
reps=${REPS:-5}
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
  cases=(queens:8 queens:9 queens:10 queens:11 adder:256 adder:512 adder:1024
         multiplier:10 multiplier:11 multiplier:12 multiplier:13)
fi
[ -x "$dir/bdd_side_ours" ] || { echo "no $dir/bdd_side_ours" >&2; exit 1; }
if [ ! -x "$dir/bdd_side_buddy" ]; then
  echo "BuDDy half not built (libbdd-dev absent): ours only" >&2
fi
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p"; }
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
printf "%-14s %10s %10s %10s %7s %10s %10s %7s %s\n" case nodes ours_ms buddy_ms time_x \
  ours_MB buddy_MB mem_x check
for c in "${cases[@]}"; do
  p=${c%%:*}; n=${c##*:}
  : >/tmp/bdd_side_ours.$$; : >/tmp/bdd_side_buddy.$$
  for ((r = 0; r < reps; r++)); do
    "$dir/bdd_side_ours" "$p" "$n" >>/tmp/bdd_side_ours.$$
    [ -x "$dir/bdd_side_buddy" ] && "$dir/bdd_side_buddy" "$p" "$n" >>/tmp/bdd_side_buddy.$$
  done
  o_ms=$(field ms </tmp/bdd_side_ours.$$ | median)
  o_kb=$(field rss_kb </tmp/bdd_side_ours.$$ | median)
  o_nodes=$(field nodes </tmp/bdd_side_ours.$$ | head -1)
  o_sat=$(field sat </tmp/bdd_side_ours.$$ | head -1)
  if [ -s /tmp/bdd_side_buddy.$$ ]; then
    b_ms=$(field ms </tmp/bdd_side_buddy.$$ | median)
    b_kb=$(field rss_kb </tmp/bdd_side_buddy.$$ | median)
    b_nodes=$(field nodes </tmp/bdd_side_buddy.$$ | head -1)
    b_sat=$(field sat </tmp/bdd_side_buddy.$$ | head -1)
    check=same
    [ "$o_nodes" = "$b_nodes" ] && [ "$o_sat" = "$b_sat" ] || check="DIFFER($b_nodes,$b_sat)"
    printf "%-14s %10s %10.1f %10.1f %7.2f %10.1f %10.1f %7.2f %s\n" "$c" "$o_nodes" "$o_ms" \
      "$b_ms" "$(echo "$o_ms / $b_ms" | bc -l)" "$(echo "$o_kb / 1024" | bc -l)" \
      "$(echo "$b_kb / 1024" | bc -l)" "$(echo "$o_kb / $b_kb" | bc -l)" "$check"
  else
    printf "%-14s %10s %10.1f %10s %7s %10.1f %10s %7s\n" "$c" "$o_nodes" "$o_ms" - - \
      "$(echo "$o_kb / 1024" | bc -l)" - -
  fi
done
rm -f /tmp/bdd_side_ours.$$ /tmp/bdd_side_buddy.$$

#!/usr/bin/env bash
# Converts a 100 MB text with `xostr convert` and with iconv, and sorts a
# 1-million-line word list with `xostr sort -L de` and with sort, side by
# side in one run; prints the ratios and peak memory.
# Usage: bench/cli/compare.sh [path/to/xostr]   (default: the default build)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
xostr=${1:-$here/build/default/tools/xostr/xostr}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A text of about 100 MB in code page 850: mixed Latin text with accents.
printf 'Grüße aus Köln, smörgåsbord på Åland, ça coûte 5 €; naïve façade.\n' |
  "$xostr" convert -f utf-8 -t cp850 -c > "$work/line.txt" 2>/dev/null || true
seed="$work/seed.txt"
for _ in $(seq 1 4096); do cat "$work/line.txt"; done > "$seed"
: > "$work/text.cp850"
while [ "$(stat -c %s "$work/text.cp850")" -lt 100000000 ]; do cat "$seed" >> "$work/text.cp850"; done

# One million German-looking words.
awk 'BEGIN { srand(7); split("a ä b c d e f g h i j k l m n o ö p q r s ß t u ü v w x y z", l, " ");
  for (i = 0; i < 1000000; i++) { n = 3 + int(rand() * 8); w = "";
    for (j = 0; j < n; j++) w = w l[1 + int(rand() * 30)];
    if (rand() < 0.3) w = toupper(substr(w, 1, 1)) substr(w, 2); print w } }' > "$work/words.txt"

# Seconds and peak resident KiB of one command.
measure() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" > /dev/null 2>> "$work/errors" || true
  cat "$work/time"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a > 0) printf "%.2f", b / a; else print "inf" }'; }

read -r xc_s xc_kb < <(measure "$xostr" convert -f cp850 -t utf-8 "$work/text.cp850")
read -r ic_s ic_kb < <(measure iconv -f IBM850 -t UTF-8 "$work/text.cp850")
if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then sort_locale=de_DE.UTF-8; else sort_locale=C; fi
read -r xs_s xs_kb < <(measure "$xostr" sort -L de "$work/words.txt")
read -r ss_s ss_kb < <(LC_ALL=$sort_locale measure sort "$work/words.txt")

size=$(stat -c %s "$work/text.cp850")
printf 'convert %d bytes cp850 -> utf-8\n' "$size"
printf '  xostr convert  %6.2f s  %8d KiB peak\n' "$xc_s" "$xc_kb"
printf '  iconv          %6.2f s  %8d KiB peak\n' "$ic_s" "$ic_kb"
printf '  xostr is %sx the speed of iconv\n' "$(ratio "$xc_s" "$ic_s")"
printf 'sort 1000000 lines\n'
printf '  xostr sort -L de      %6.2f s  %8d KiB peak\n' "$xs_s" "$xs_kb"
printf '  sort (LC_ALL=%s) %6.2f s  %8d KiB peak\n' "$sort_locale" "$ss_s" "$ss_kb"
printf '  xostr is %sx the speed of sort\n' "$(ratio "$xs_s" "$ss_s")"

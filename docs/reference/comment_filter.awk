# Reads a public header as Doxygen should see it, leaving the header's own
# plain comment style alone:
# - a comment just before a declaration documents it;
# - a comment after code on its line documents that line's member;
# - a "---- Title ----" banner gives the file's page a paragraph title, and
#   a comment that stands alone (a blank line or a preprocessor condition
#   follows it) is text of the file's page; the first of these gives the
#   page its brief line.
# Every line stays where it is, so Doxygen's messages point at the header.

FNR == 1 {
  file = FILENAME
  sub(/.*\//, "", file)
  lines = 0
  file_comments = 0
}

# Prints the comment held in block[], now that the line after it is known.
function print_block(next_line,    i, first) {
  first = block[1]
  if (next_line ~ /^[ \t]*$/ || next_line ~ /^[ \t]*#[ \t]*(if|endif|else|include)/)
    sub(/\/\*/, "/** @file " file (file_comments++ ? " @details" : ""), first)
  else
    sub(/\/\*/, "/**", first)
  print first
  for (i = 2; i <= lines; ++i) print block[i]
  lines = 0
}

{
  if (in_comment) {
    block[++lines] = $0
    if ($0 ~ /\*\//) in_comment = 0
    next
  }
  if (lines > 0) print_block($0)

  if ($0 ~ /^[ \t]*\/\* -+ .* -+ \*\/[ \t]*$/) {
    title = $0
    sub(/^[ \t]*\/\* -+ /, "", title)
    sub(/ -+ \*\/[ \t]*$/, "", title)
    printf "/** @file %s @details @par %s */\n", file, title
    next
  }
  if ($0 ~ /^[ \t]*\/\*([^*]|$)/) {
    block[++lines] = $0
    in_comment = $0 !~ /\*\//
    next
  }
  line = $0
  if (line ~ /[^ \t].*\/\*[^*]/ && line !~ /^[ \t]*\*/) sub(/\/\*/, "/**<", line)
  print line
}

END { if (lines > 0) print_block("") }

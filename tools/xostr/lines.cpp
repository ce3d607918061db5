// xostr sort: lines in the order of a locale's collation; xostr upper,
// lower and strip-accents: filters that change every character.
#include <algorithm>

#include "charsets.h"
#include "commands.h"
#include "failure.h"
#include "files.h"
#include "unicode_edges.h"

namespace xostr::cli {
namespace {

// Input is read in blocks of 1 MiB, so a character can be cut at a block's end; the loops below
// carry the cut part over.
constexpr std::size_t kBlock = 1 << 20;
const Locale kEnglish{1, "enu"};

std::vector<std::string> inputs_of(const LineOptions &options) {
  return options.inputs.empty() ? std::vector<std::string>{"-"} : options.inputs;
}

// The lines of a text, each without its line end.
template <class Text>
std::vector<Text> split_lines(const Text &text, const Text &line_end) {
  std::vector<Text> lines;
  std::size_t begin = 0;
  // A line end closes a line and does not open another: "a\nb\n" gives two lines, while "a\n\nb"
  // gives three with an empty one in the middle. Without a final line end, begin moves past the
  // size, which the loop's test allows for.
  while (begin < text.size()) {
    std::size_t end = text.find(line_end, begin);
    if (end == Text::npos) end = text.size();
    lines.push_back(text.substr(begin, end - begin));
    begin = end + line_end.size();
  }
  return lines;
}

template <class Text>
void sort_lines(const Session &session, std::uint16_t flags, const LineOptions &options,
                std::vector<Text> &lines) {
  const Collator before(session, flags);
  if (options.reverse)
    std::stable_sort(lines.begin(), lines.end(), [&](const Text &a, const Text &b) { return before(b, a); });
  else
    std::stable_sort(lines.begin(), lines.end(), before);
  if (options.unique)
    lines.erase(std::unique(lines.begin(), lines.end(),
                            [&](const Text &a, const Text &b) { return compare(session, a, b, flags) == 0; }),
                lines.end());
}

std::string read_all(const std::vector<std::string> &names, const std::string &line_end) {
  std::string text;
  for (const std::string &name : names) {
    Input input(name);
    while (input.read(text, kBlock)) {
    }
    // Gives a file without a final line end one of its own, so that its last line does not run
    // into the first line of the next file.
    if (!text.empty() && !text.ends_with(line_end)) text += line_end;
  }
  return text;
}

std::u16string decoded(const Charset &charset, const std::vector<std::string> &names) {
  std::u16string units;
  for (const std::string &name : names) {
    Input input(name);
    std::string raw;
    std::size_t offset = 0;
    // The pass on which read() returns false still runs, telling decode() that the input is
    // complete. Bytes it has not used stay at the front of raw for the next block, and offset
    // remains the position in the file of raw's first byte.
    for (bool more = true; more;) {
      more = input.read(raw, kBlock);
      const std::size_t used = decode(charset.form, raw, !more, false, input.name(), offset, units);
      raw.erase(0, used);
      offset += used;
    }
    if (!units.empty() && units.back() != u'\n') units.push_back(u'\n');
  }
  return units;
}

}  // namespace

int run_sort(const LineOptions &options) {
  const Charset charset = charset_named(options.charset);
  const Session session = open_session(locale_named(options.locale), charset);
  std::uint16_t flags = 0;
  if (options.ignore_case) flags |= XOSTR_COLLATE_IGNORE_CASE;
  if (options.ignore_accents) flags |= XOSTR_COLLATE_IGNORE_LOW_BITS;
  if (options.digits_last) flags |= XOSTR_COLLATE_DIGITS_LAST;
  // Text goes to a temporary file until commit(), so the output may carry the name of one of the
  // inputs.
  Output output(options.output);
  std::string out;
  if (charset.unicode()) {
    std::vector<std::u16string> lines = split_lines(decoded(charset, inputs_of(options)), std::u16string(u"\n"));
    sort_lines(session, flags, options, lines);
    for (const std::u16string &line : lines) {
      encode(charset.form, line, out);
      encode(charset.form, u"\n", out);
    }
  } else {
    // The line end as the character set writes it: VEXOR's is two bytes.
    const Session unicode = open_session(kEnglish, Charset{"utf-8", XOSTR_CSID_UNICODE, Form::utf8});
    const std::string line_end = translate(session, unicode, std::u16string_view(u"\n"));
    std::vector<std::string> lines = split_lines(read_all(inputs_of(options), line_end), line_end);
    sort_lines(session, flags, options, lines);
    // split_lines took the line ends off, so each line gets one back, in the character set's own
    // bytes.
    for (const std::string &line : lines) (out += line) += line_end;
  }
  output.write(out);
  output.commit();
  return 0;
}

int run_map(LineMap map, const LineOptions &options) {
  const Charset charset = charset_named(options.charset);
  const Session session = open_session(locale_named(options.locale), charset);
  // Takes both UTF-16 and byte text, and the result type follows from the argument. Stripping
  // accents leaves the switch and returns below it.
  auto apply = [&](const auto &text) {
    switch (map) {
      case LineMap::upper: return upper(session, text);
      case LineMap::lower: return lower(session, text);
      case LineMap::strip_accents: break;
    }
    return strip_accents(session, text);
  };
  Output output(options.output);
  for (const std::string &name : inputs_of(options)) {
    // The buffers and the offset start afresh for each input, so an unfinished character never
    // joins the start of the next file.
    Input input(name);
    std::string raw, out;
    std::u16string units;
    std::size_t offset = 0;
    for (bool more = true; more;) {
      more = input.read(raw, kBlock);
      out.clear();
      std::size_t used = raw.size();
      if (charset.unicode()) {
        used = decode(charset.form, raw, !more, false, input.name(), offset, units);
        std::size_t whole = units.size();
        // Holds back at least the last unit while more input may come, because the next block
        // could continue that character. With 10 units the limit is 9. On the last pass everything
        // is taken.
        if (more && !units.empty()) whole = character_boundary(session, units, units.size() - 1);
        encode(charset.form, apply(std::u16string_view(units).substr(0, whole)), out);
        // Units held back stay at the front, and decode() appends the next block's units behind
        // them.
        units.erase(0, whole);
      } else {
        // The same holding back for byte sets, where used then decides what leaves raw. On the
        // last pass used keeps the full size.
        if (more && !raw.empty()) used = character_boundary(session, raw, raw.size() - 1);
        out = apply(std::string_view(raw).substr(0, used));
      }
      raw.erase(0, used);
      offset += used;
      output.write(out);
    }
  }
  output.commit();
  return 0;
}

}  // namespace xostr::cli

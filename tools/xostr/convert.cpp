// xostr convert: text from one character set into another, streamed in
// blocks cut between characters, in constant memory.
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "charsets.h"
#include "commands.h"
#include "converter.h"
#include "failure.h"
#include "files.h"
#include "unicode_edges.h"

namespace xostr::cli {
namespace {

constexpr std::size_t kBlock = 1 << 20;
// Conversions larger than this show their progress on a terminal.
constexpr std::size_t kProgressSize = std::size_t{64} << 20;
// Keeps a reference to the input, so it must not outlive it.
class Progress {
 public:
  Progress(const Input &input)
      : input_(input), shown_(input.size() > kProgressSize && isatty(STDERR_FILENO)) {}
  // Erases the line only if one was drawn; percent_ stays -1 until then.
  ~Progress() {
    if (shown_ && percent_ >= 0) std::fputs("\r\033[K", stderr);
  }
  void at(std::size_t done) {
    if (!shown_) return;
    // The size cannot be 0 here, since shown_ requires more than kProgressSize.
    const int percent = static_cast<int>(done * 100 / input_.size());
    if (percent == percent_) return;
    percent_ = percent;
    std::fprintf(stderr, "\rxostr: converting %s: %d%%", input_.name().c_str(), percent);
  }

 private:
  const Input &input_;
  bool shown_;
  int percent_ = -1;
};

// Two remainders are carried from block to block: raw keeps bytes not yet consumed, and units
// keeps decoded UTF-16 not yet converted. On the last block nothing is held back for a character
// boundary.
void convert_input(Input &input, const Charset &from, bool drop, Converter &converter,
                   Output &output) {
  std::string raw, out;
  std::u16string units;
  std::size_t offset = 0;  // of raw[0] in the input
  Progress progress(input);
  for (bool more = true; more;) {
    more = input.read(raw, kBlock);
    out.clear();
    std::size_t cut = raw.size();
    if (!from.unicode()) {
      // A character whose end is still to come waits for the next block.
      if (more && !raw.empty()) cut = character_boundary(converter.source(), raw, raw.size() - 1);
      converter.bytes(std::string_view(raw).substr(0, cut), out);
    } else {
      // The text is cut twice: decode reports how many bytes it consumed, and the units are then
      // cut again, because one character can take several units, such as a surrogate pair.
      cut = decode(from.form, raw, !more, drop, input.name(), offset, units);
      std::size_t whole = units.size();
      if (more && !units.empty()) whole = character_boundary(converter.source(), units, units.size() - 1);
      converter.units(std::u16string_view(units).substr(0, whole), out);
      units.erase(0, whole);
    }
    raw.erase(0, cut);
    // Must advance by exactly what was erased, or the position handed to decode would no longer be
    // that of raw[0].
    offset += cut;
    output.write(out);
    progress.at(offset);
  }
}

}  // namespace

// Both names are resolved before the output is created, so a misspelt one fails first. One
// converter serves all inputs, which makes the count of untranslated characters a total over them.
int run_convert(const ConvertOptions &options) {
  const Charset from = charset_named(options.from), to = charset_named(options.to);
  std::uint16_t flags = 0;
  if (options.drop) flags |= QEN_XLATE_NOUNKCHAR;
  if (options.no_fallback) flags |= QEN_XLATE_PAD;
  Converter converter(from, to, flags);
  Output output(options.output);
  std::vector<std::string> inputs = options.inputs;
  if (inputs.empty()) inputs.emplace_back("-");
  for (const std::string &name : inputs) {
    Input input(name);
    convert_input(input, from, options.drop, converter, output);
  }
  // Reached only when no input threw. It comes before the count is looked at, so untranslated
  // characters change the exit status but do not hold back the output.
  output.commit();
  if (converter.untranslated() == 0) return 0;
  std::fprintf(stderr, "xostr: %zu character%s had no translation in %s%s\n", converter.untranslated(),
               converter.untranslated() == 1 ? "" : "s", to.name.c_str(),
               options.drop ? " and were left out" : "");
  return kExitInput;
}

int run_list() {
  std::printf("%-14s %-10s %5s  %s\n", "name", "code page", "CSID", "also known as");
  for (const Charset &charset : served_charsets()) {
    std::vector<std::string> names = names_of(charset);
    std::uint16_t code_page = 0;
    xotSTRCharSet csid = charset.csid;
    const bool has_code_page = xoSTRCsidConv(&csid, &code_page, XOSTR_CSIDCONV_TO_PLATFORM) == XOSTR_OK;
    std::string also;
    // Starts at 1 because the preferred name has the first column to itself.
    for (std::size_t i = 1; i < names.size(); ++i) also += (i > 1 ? ", " : "") + names[i];
    std::printf("%-14s %-10s %5d  %s\n", names.front().c_str(),
                has_code_page ? std::to_string(code_page).c_str() : "-", charset.csid, also.c_str());
  }
  return 0;
}

}  // namespace xostr::cli

// Character-set conversion on sessions opened from the default table
// library, beside ICU's converters and glibc's iconv doing the same
// conversions on the same pieces in the same run: a 64 KiB text in 8
// pieces per iteration. Before anything is timed every converter's output
// is checked against the others', so no figure comes from a wrong result.
// bench/ratios.py runs this and prints each xostr time as a ratio to its
// peers.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <unicode/ucnv.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "installed_library.h"
#include "xlate_tables.h"
#include "xostr/xostr.h"

namespace xostr::bench {
namespace {

using xostr::testing::Session;

// Which way a conversion goes with respect to Unicode.
enum class Direction { to_unicode, from_unicode };

struct Conversion {
  std::string name;
  Direction direction;
  const Session *source;
  const Session *target;
  const char *icu_name;    // the code page's ICU converter
  const char *iconv_name;  // and its iconv name
  std::vector<Bytes> pieces;   // each closed by its terminator
  std::vector<Bytes> expected; // what each piece becomes, without a terminator
};

std::size_t unit_of(const Session &session) { return session.info()->CSID == 160 ? 2 : 1; }

Bytes body_of(const Bytes &piece, std::size_t unit) {
  return Bytes(piece.begin(), piece.end() - static_cast<std::ptrdiff_t>(unit));
}

// Japanese text as UTF-16: kana, common kanji, the ideographic comma and
// full stop, digits and spaces, from a fixed seed, of about one piece's
// size once in code page 932.
Bytes japanese_units(unsigned piece) {
  static const std::u16string kanji =
      u"日本語文字列漢字東京大阪時間年月火水木金土人名前会社学校電話番号新聞天気今明後"
      u"山川田中小高長国外出入上下左右手足口目耳心体力気物事自分私何";
  std::mt19937 random(932 + piece);
  std::u16string text;
  while (text.size() < kPieceBytes / 2 - 8) {
    const unsigned pick = random() % 20;
    if (pick < 8) {
      text.push_back(static_cast<char16_t>(0x3041 + random() % 0x53));
    } else if (pick < 12) {
      text.push_back(static_cast<char16_t>(0x30A1 + random() % 0x53));
    } else if (pick < 17) {
      text.push_back(kanji[random() % kanji.size()]);
    } else if (pick < 18) {
      text.push_back(random() % 2 == 0 ? u'、' : u'。');
    } else {
      text.push_back(random() % 2 == 0 ? u' ' : static_cast<char16_t>(u'0' + random() % 10));
    }
  }
  Bytes units;
  for (const char16_t u : text) {
    units.push_back(static_cast<std::uint8_t>(u & 0xFF));
    units.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  return units;
}

Bytes terminated(Bytes body, std::size_t unit) {
  body.insert(body.end(), unit, 0);
  return body;
}

// A conversion whose pieces are made by `piece_of` in the source's form and
// converted by iconv for what they must give.
Conversion conversion(std::string name, Direction direction, const Session &source,
                      const Session &target, const char *icu_name, const char *iconv_name,
                      const std::function<Bytes(unsigned)> &piece_of) {
  Conversion c{std::move(name), direction, &source, &target, icu_name, iconv_name, {}, {}};
  const char *from = direction == Direction::to_unicode ? iconv_name : "UTF-16LE";
  const char *to = direction == Direction::to_unicode ? "UTF-16LE" : iconv_name;
  for (unsigned k = 0; k < kPieces; ++k) {
    Bytes piece = piece_of(k);
    c.expected.push_back(iconv_convert(from, to, body_of(piece, unit_of(source))).value_or(Bytes{}));
    c.pieces.push_back(std::move(piece));
  }
  return c;
}

// The three converters, each into `out` (large enough) for one piece;
// each answers the bytes it wrote, terminator not included.
// xostr's result ends at its terminator; only the check measures it.
std::size_t xostr_convert(const Conversion &c, const Bytes &piece, Bytes &out, bool measure) {
  if (xoSTRCpyXlate(c.target->handle(), c.source->handle(), out.data(), piece.data(), 0) !=
      XOSTR_OK)
    return 0;
  if (!measure) return 1;
  const std::size_t unit = unit_of(*c.target);
  std::size_t n = 0;
  while (out[n] != 0 || (unit == 2 && out[n + 1] != 0)) n += unit;
  return n;
}

struct IcuConverter {
  explicit IcuConverter(const char *name) {
    UErrorCode error = U_ZERO_ERROR;
    converter = ucnv_open(name, &error);
    if (U_FAILURE(error)) converter = nullptr;
  }
  ~IcuConverter() {
    if (converter != nullptr) ucnv_close(converter);
  }
  UConverter *converter = nullptr;
};

std::size_t icu_convert(const Conversion &c, UConverter *converter, const Bytes &piece,
                        Bytes &out) {
  UErrorCode error = U_ZERO_ERROR;
  const std::size_t unit = unit_of(*c.source);
  const auto length = static_cast<std::int32_t>((piece.size() - unit) / unit);
  std::int32_t written = 0;
  if (c.direction == Direction::to_unicode) {
    written = 2 * ucnv_toUChars(converter, reinterpret_cast<UChar *>(out.data()),
                                static_cast<std::int32_t>(out.size() / 2),
                                reinterpret_cast<const char *>(piece.data()), length, &error);
  } else {
    written = ucnv_fromUChars(converter, reinterpret_cast<char *>(out.data()),
                              static_cast<std::int32_t>(out.size()),
                              reinterpret_cast<const UChar *>(piece.data()), length, &error);
  }
  return U_FAILURE(error) ? 0 : static_cast<std::size_t>(written);
}

std::size_t iconv_convert_into(const Conversion &c, iconv_t cd, const Bytes &piece, Bytes &out) {
  char *src = const_cast<char *>(reinterpret_cast<const char *>(piece.data()));
  std::size_t src_left = piece.size() - unit_of(*c.source);
  char *dst = reinterpret_cast<char *>(out.data());
  std::size_t dst_left = out.size();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1)) return 0;
  return out.size() - dst_left;
}

// Converts a piece into out; with `check` set, answers the bytes written.
using Converter = std::function<std::size_t(const Bytes &piece, Bytes &out, bool check)>;

// Times one converter over every piece, after checking what it gives.
void run(benchmark::State &state, const Conversion &c, const Converter &convert) {
  Bytes out(4 * kPieceBytes + 4);
  std::size_t text_bytes = 0;
  for (std::size_t k = 0; k < c.pieces.size(); ++k) {
    const std::size_t n = convert(c.pieces[k], out, true);
    if (c.expected[k].empty() || n != c.expected[k].size() ||
        !std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n),
                    c.expected[k].begin())) {
      state.SkipWithError("the output differs from what the text must give");
      return;
    }
    text_bytes += c.pieces[k].size() - unit_of(*c.source);
  }
  for (auto _ : state) {
    for (const Bytes &piece : c.pieces) benchmark::DoNotOptimize(convert(piece, out, false));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text_bytes));
}

}  // namespace
}  // namespace xostr::bench

int main(int argc, char **argv) {
  using namespace xostr::bench;
  benchmark::Initialize(&argc, argv);
  const xostr::testing::InstalledLibrary library;
  const Session unicode(1, "enu", 160);
  const Session cp850(1, "enu", 9);
  const Session cp932(1, "enu", 18);

  std::vector<Conversion> conversions;
  conversions.push_back(conversion("cp850_to_utf16", Direction::to_unicode, cp850, unicode,
                                   "ibm-850_P100-1995", "CP850", western_cp850_text));
  conversions.push_back(conversion("ascii_to_utf16", Direction::to_unicode, cp850, unicode,
                                   "ibm-850_P100-1995", "CP850", ascii_text));
  conversions.push_back(conversion("utf16_to_cp850", Direction::from_unicode, unicode, cp850,
                                   "ibm-850_P100-1995", "CP850",
                                   [](unsigned k) { return unicode_of_cp850(western_cp850_text(k)); }));
  conversions.push_back(conversion("utf16_to_cp932", Direction::from_unicode, unicode, cp932,
                                   "windows-932", "CP932",
                                   [](unsigned k) { return terminated(japanese_units(k), 2); }));
  conversions.push_back(conversion("cp932_to_utf16", Direction::to_unicode, cp932, unicode,
                                   "windows-932", "CP932", [](unsigned k) {
                                     const auto bytes =
                                         iconv_convert("UTF-16LE", "CP932", japanese_units(k));
                                     return terminated(bytes.value_or(Bytes{}), 1);
                                   }));

  std::vector<std::unique_ptr<IcuConverter>> icu;
  std::vector<iconv_t> iconvs;
  for (const Conversion &c : conversions) {
    icu.push_back(std::make_unique<IcuConverter>(c.icu_name));
    UConverter *converter = icu.back()->converter;
    const bool to = c.direction == Direction::to_unicode;
    iconv_t cd = iconv_open(to ? "UTF-16LE" : c.iconv_name, to ? c.iconv_name : "UTF-16LE");
    iconvs.push_back(cd);
    benchmark::RegisterBenchmark((c.name + "/xostr").c_str(), [&c](benchmark::State &state) {
      run(state, c, [&c](const Bytes &piece, Bytes &out, bool check) {
        return xostr_convert(c, piece, out, check);
      });
    });
    benchmark::RegisterBenchmark((c.name + "/icu").c_str(), [&c, converter](benchmark::State &state) {
      run(state, c, [&c, converter](const Bytes &piece, Bytes &out, bool) {
        return icu_convert(c, converter, piece, out);
      });
    });
    benchmark::RegisterBenchmark((c.name + "/iconv").c_str(), [&c, cd](benchmark::State &state) {
      run(state, c, [&c, cd](const Bytes &piece, Bytes &out, bool) {
        return iconv_convert_into(c, cd, piece, out);
      });
    });
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (iconv_t cd : iconvs)
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return 0;
}

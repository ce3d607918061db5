/*
 * Turns text of one character set into another along a route fixed when the converter is built.
 * The constructor opens a session for each side that is not Unicode, probes which translations the
 * library offers, and may fill a table with the result for each byte value. Later calls to bytes()
 * use that table when there is one and otherwise go through general(); units() goes straight to
 * from_unicode(). Results are appended to the caller's string, while the count of untranslated
 * characters grows across calls.
 */
#include "converter.h"

#include <algorithm>
#include <cstring>

#include "failure.h"
#include "search_list.h"
#include "unicode_edges.h"

namespace xostr::cli {
namespace {

const Locale kNeutral{1, "enu"};
const Charset kUtf8{"utf-8", XOSTR_CSID_UNICODE, Form::utf8};

// Whether the library translates from one session into another; the
// status of attaching the table when not.
xotSTATUS probe(const Session &to, const Session &from) {
  // The text is empty, so no character is converted and only the exception, or its absence,
  // matters.
  try {
    if (from.unicode())
      translate(to, from, std::u16string_view());
    else if (to.unicode())
      translate<std::u16string>(to, from, std::string_view());
    else
      translate(to, from, std::string_view());
    return XOSTR_OK;
  } catch (const Error &e) {
    return e.status();
  }
}

bool single_byte(const Charset &charset) {
  // The range test comes first so that the group map is indexed with 0 to 31 only. Masked with
  // 0x18, an entry of 0x10 rules the set out, while 0x18 or 0x08 does not.
  return charset.form == Form::bytes && charset.csid != XOSTR_CSID_VEXOR &&
         !(charset.csid >= 0 && charset.csid < 32 && (QENINT_CSTOGRPMAP[charset.csid] & 0x18) == 0x10);
}

}  // namespace

Converter::Converter(const Charset &from, const Charset &to, std::uint16_t flags)
    : from_(from), to_(to), flags_(flags), unicode_(open_session(kNeutral, kUtf8)) {
  // An empty source_ or target_ marks that side as Unicode; general() and from_unicode() choose
  // their branch by it.
  if (!from.unicode()) source_.emplace(open_session(kNeutral, from));
  if (!to.unicode()) target_.emplace(open_session(kNeutral, to));
  const bool same = source_ && target_ && from.csid == to.csid;
  if (source_ && target_ && !same) {
    const xotSTATUS direct = probe(*target_, *source_);
    // A missing table is the one failure that still leaves a route, through Unicode. Any other
    // status ends construction here, because fail() does not return.
    if (direct != XOSTR_OK && direct != XOSTR_ERR_TABLE) fail(direct);
    via_unicode_ = direct != XOSTR_OK;
  }
  if (source_ && (!target_ || via_unicode_)) check_pair(unicode_, *source_);
  if (target_ && (!source_ || via_unicode_)) check_pair(*target_, unicode_);
  // This has to come last: byte_map() runs general(), which reads source_, target_ and
  // via_unicode_. A pair with the same id needs no map, since general() just copies it.
  if (!same && single_byte(from)) map_ = byte_map();
}

void Converter::general(std::string_view text, std::string &out, std::size_t &untranslated) {
  if (target_ && from_.csid == to_.csid)
    out.append(text);
  else if (target_ && !via_unicode_)
    out += translate(*target_, *source_, text, flags_, &untranslated);
  else
    from_unicode(translate<std::u16string>(unicode_, *source_, text, flags_, &untranslated), out,
                 untranslated);
}

void Converter::from_unicode(std::u16string_view text, std::string &out, std::size_t &untranslated) {
  if (target_)
    out += translate(*target_, unicode_, text, flags_, &untranslated);
  else
    encode(to_.form, text, out);
}

std::optional<Converter::ByteMap> Converter::byte_map() {
  const void *marks = unicode_.table(QEN_TABLE_UNICODE_NSM);
  ByteMap map;
  for (unsigned b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    if (marks != nullptr) {
      const std::u16string unit = translate<std::u16string>(unicode_, *source_, std::string_view(&byte, 1));
      const auto *at = reinterpret_cast<const std::uint8_t *>(unit.c_str());
      // One mark among the 256 bytes gives up the whole map, and bytes() then uses general() for
      // all text.
      if (!unit.empty() && unit[0] != 0 && QENINT_unicode_isnonspacing(&at, marks) != 0) return std::nullopt;
    }
    std::size_t untranslated = 0;
    std::string target;
    // The count goes to a local variable, so filling the map leaves untranslated_ alone.
    general(std::string_view(&byte, 1), target, untranslated);
    if (target.size() > ByteMap::kWidth) return std::nullopt;
    std::copy(target.begin(), target.end(), map.target[b].begin());
    map.length[b] = static_cast<std::uint8_t>(target.size());
    map.untranslated[b] = untranslated != 0;
    map.longest = std::max(map.longest, target.size());
    if (b < 0x80 && (target.size() != 1 || target[0] != byte || untranslated != 0)) map.ascii_stays = false;
  }
  return map;
}

void Converter::bytes(std::string_view text, std::string &out) {
  if (!map_) {
    general(text, out, untranslated_);
    return;
  }
  // Each step writes a full 8 bytes even when the target is shorter, hence the extra width. For 10
  // bytes and a longest target of 3 the room is 38: the last write starts at 27 at the latest and
  // ends at 35.
  const std::size_t room = text.size() * map_->longest + ByteMap::kWidth;
  if (room > mapped_size_) {
    mapped_ = std::make_unique_for_overwrite<char[]>(room);
    mapped_size_ = room;
  }
  // What the map writes aliases nothing the loop reads.
  char *__restrict to = mapped_.get();
  std::size_t untranslated = 0;
  const ByteMap &map = *map_;
  auto one = [&](char c) {
    const auto b = static_cast<unsigned char>(c);
    std::memcpy(to, map.target[b].data(), ByteMap::kWidth);
    to += map.length[b];
    untranslated += map.untranslated[b];
  };
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  std::size_t i = 0;
  // A word without a high bit is eight ASCII bytes and is copied whole; a single byte such as 0xE5
  // sends all eight through the map.
  for (; map.ascii_stays && i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    if ((word & kHighBits) == 0) {
      std::memcpy(to, &word, sizeof word);
      to += sizeof word;
    } else {
      for (std::size_t k = 0; k < 8; ++k) one(text[i + k]);
    }
  }
  // Takes the tail, such as the last 3 of 19 bytes, or the whole text when ASCII does not stay as
  // it is.
  for (; i < text.size(); ++i) one(text[i]);
  out.append(mapped_.get(), static_cast<std::size_t>(to - mapped_.get()));
  untranslated_ += untranslated;
}

void Converter::units(std::u16string_view text, std::string &out) {
  from_unicode(text, out, untranslated_);
}

void Converter::fail(xotSTATUS status) const {
  if (status == XOSTR_ERR_NO_LIBRARY) throw Failure(kExitSetup, no_library_message());
  throw Failure(kExitSetup, "the table library has no translation between " + from_.name + " and " +
                                to_.name + " (" + status_text(status) + ")");
}

void Converter::check_pair(const Session &to, const Session &from) const {
  if (const xotSTATUS status = probe(to, from); status != XOSTR_OK) fail(status);
}

}  // namespace xostr::cli

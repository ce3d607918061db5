// The canonical form of VEXOR text for an optimization group: characters of
// the source's group that were written without their group byte get it
// back, and characters of the target's group lose it.

#include <cstdint>

#include "engine/target_cursor.h"
#include "engine/text_walk.h"
#include "engine/vexor_model.h"
#include "xostr/engine.h"

namespace xostr::engine {
namespace {


// Whether a character of the group it begins with may stand without its
// group byte: only when what remains cannot be read as something else. A
// second byte of 0x80 or above stands bare as a character of the group; so
// does the byte after a repeated group byte of a double-byte group. A second
// byte that is ASCII, or a control byte in a single-byte group, would read
// as ASCII or as a group byte of its own, so such a character keeps its
// group byte.
bool sheds_group_byte(const std::uint8_t *character, std::uint16_t size) {
  // A bare byte has no group byte to shed, even when a target group that
  // is no group byte equals it.
  if (size < 2) return false;
  if (character[1] >= kFirstHighByte) return true;
  return size == 3 && character[1] == character[0] && character[2] >= kFirstHighByte;
}

void canonical_walk(const std::uint8_t *s, std::uint16_t Len, const QENInfo &source,
                    std::uint8_t add, std::uint8_t strip, TargetCursor &out) {
  while (Len != 0 && s[0] != 0) {
    if (is_ascii_byte(s[0])) {
      const std::uint16_t i = QENINT_ascii_bytesINT(s, Len);
      out.put_cut(s, i);
      s += i;
      Len = static_cast<std::uint16_t>(Len - i);
      continue;
    }
    std::uint16_t size = QENINT_sizenonascii(s[0], &source);
    // A character cut short by the terminator ends the text.
    if (!no_terminator_in(s + 1, size - 1u)) return;
    const std::uint8_t *character = s;
    s += size;
    std::uint16_t added = 0;
    if (character[0] == strip && sheds_group_byte(character, size)) {
      // A character of the target's group loses its group byte, and a
      // one-byte character of a double-byte group its repeated one too.
      const std::uint16_t dropped = character[1] == strip ? 2 : 1;
      character += dropped;
      size = static_cast<std::uint16_t>(size - dropped);
    } else if (character[0] >= kFirstHighByte && add != 0) {
      // A bare character of the source's group; a one-byte character of a
      // double-byte group is written with its group byte twice. Text for
      // no group has no bare characters: such a byte is left as it is
      // rather than given a group byte of 0, which would end the text.
      added = is_double_byte_group(add) && size == 1 ? 2 : 1;
    }
    std::uint8_t bytes[5] = {add, add};
    for (std::uint16_t k = 0; k < size; ++k) bytes[added + k] = character[k];
    out.put_whole(bytes, added + size);
    --Len;
  }
}

}  // namespace
}  // namespace xostr::engine

extern "C" QEN_STATUS QEN_canonical(const uint8_t *pString, uint16_t Len, const QENInfo *pInfo1,
                                    uint8_t *pTarget, uint16_t *pSize, const QENInfo *pInfo2) {
  using namespace xostr::engine;
  if (pString == nullptr || pSize == nullptr || pInfo1 == nullptr || pInfo2 == nullptr ||
      pInfo1->CSID != pInfo2->CSID || (*pSize != 0 && pTarget == nullptr)) {
    return QEN_ERR_BAD_ARG;
  }
  // A size of 0 holds nothing here, not even the terminator: it is not a
  // request for the size needed.
  const Terminator terminator{1, Len == kWholeText, false};
  TargetCursor out(pTarget, terminator.room(*pSize));
  canonical_walk(pString, Len, *pInfo1, pInfo1->OptimizationGroup, pInfo2->OptimizationGroup, out);
  return terminator.finish(out, pSize);
}

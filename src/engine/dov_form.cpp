// The dov form of VEXOR text: a byte form for exchange in which line ends
// are bare control bytes and every other character that is not ASCII is a
// count byte followed by the character's VEXOR bytes. Reading it back,
// control bytes and the 0x01 escape become VEXOR control characters: 0x0F
// followed by the control code plus 0x20.

#include <cstdint>

#include "engine/target_cursor.h"
#include "engine/text_walk.h"
#include "xostr/engine.h"

namespace xostr::engine {
namespace {

constexpr std::uint8_t kControlGroup = 0x0F;
constexpr std::uint8_t kControlOffset = 0x20;
constexpr std::uint8_t kEscape = 0x01;

class DovWalk {
 public:
  DovWalk(const std::uint8_t *source, std::uint16_t Len, const QENInfo &info, TargetCursor &out)
      : s_(source), len_(Len), info_(info), out_(out) {}

  void from_vexor() {
    while (more()) {
      if (ascii_run()) continue;
      std::uint8_t line_end = 0;
      if ((s_[0] == kEscape && s_[1] == '\r') || (s_[0] == kControlGroup && s_[1] == '\r' + kControlOffset)) {
        line_end = '\r';
      } else if ((s_[0] == kEscape && s_[1] == '\n') ||
                 (s_[0] == kControlGroup && s_[1] == '\n' + kControlOffset)) {
        line_end = '\n';
      }
      if (line_end != 0) {
        out_.put_cut(line_end);
        s_ += 2;
      } else {
        const std::uint16_t size = QENINT_sizenonascii(s_[0], &info_);
        // A character cut short by the terminator ends the text.
        if (!no_terminator_in(s_, size)) return;
        out_.put_cut(static_cast<std::uint8_t>(size));
        out_.put_cut(s_, size);
        s_ += size;
      }
      --len_;
    }
  }

  void to_vexor() {
    while (more()) {
      if (ascii_run()) continue;
      const std::uint8_t byte = s_[0];
      if (byte == '\r' || byte == '\n' || byte == '\t' || byte == '\f' || byte == kEscape) {
        std::uint8_t code = byte;
        if (byte == kEscape) {
          // An escape with nothing after it is cut short.
          if (s_[1] == 0) return;
          code = s_[1];
          ++s_;
        }
        ++s_;
        const std::uint8_t control[2] = {kControlGroup,
                                          static_cast<std::uint8_t>(code + kControlOffset)};
        out_.put_cut(control, 2);
      } else {
        // A count and that many VEXOR bytes; a count of 0 is an empty
        // character, and a count that reaches the terminator is cut short.
        const std::uint16_t count = byte;
        if (!no_terminator_in(s_ + 1, count)) return;
        out_.put_cut(s_ + 1, count);
        s_ += 1 + count;
      }
      --len_;
    }
  }

 private:
  bool more() const { return len_ != 0 && s_[0] != 0; }

  bool ascii_run() {
    const std::uint16_t i = QENINT_ascii_bytesINT(s_, len_);
    if (i == 0) return false;
    out_.put_cut(s_, i);
    s_ += i;
    len_ = static_cast<std::uint16_t>(len_ - i);
    return true;
  }

  const std::uint8_t *s_;
  std::uint16_t len_;
  const QENInfo &info_;
  TargetCursor &out_;
};

}  // namespace
}  // namespace xostr::engine

extern "C" QEN_STATUS QEN_string_force_dov(const uint8_t *pString, uint16_t Len, uint8_t *pTarget,
                                           uint16_t *pSize, uint16_t ControlFlags,
                                           const QENInfo *pInfo) {
  using namespace xostr::engine;
  if (pInfo == nullptr || pSize == nullptr ||
      (ControlFlags & (QEN_DOV_FROM_VEXOR | QEN_DOV_TO_VEXOR)) == 0 || pString == nullptr ||
      (pTarget == nullptr && *pSize != 0)) {
    return QEN_ERR_BAD_ARG;
  }
  const Terminator terminator{1, Len == kWholeText};
  TargetCursor out(pTarget, terminator.room(*pSize));
  DovWalk walk(pString, Len, *pInfo, out);
  if ((ControlFlags & QEN_DOV_FROM_VEXOR) != 0) {
    walk.from_vexor();
  } else {
    walk.to_vexor();
  }
  return terminator.finish(out, pSize);
}

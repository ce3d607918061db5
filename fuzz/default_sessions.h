// Sessions of every character set the harnesses use, opened once on the
// table library that the build makes, and kept for the life of the process.
#pragma once

#include <string>
#include <vector>

#include "fuzz_support.h"

namespace xostr::fuzz {

struct Session {
  xotSTRHStr handle = 0;
  xotSTRCharSet csid = 0;
  int width = 1;
};

// Sessions that are closed when the program ends, so that the leak check
// at exit sees nothing of theirs.
struct OpenSessions {
  std::vector<Session> sessions;
  ~OpenSessions() {
    for (const Session &s : sessions) xoSTRCloseStrSession(s.handle);
  }
};

inline const std::vector<Session> &default_sessions() {
  static const OpenSessions open = [] {
    std::string library = XOSTR_FUZZ_TABLELIB;
    search_only(library.substr(0, library.rfind('/')), private_directory("system"));
    std::vector<Session> opened;
    for (const xotSTRCharSet csid : kCharSets) {
      Session s;
      s.csid = csid;
      s.width = width_of(csid);
      if (xoSTROpenStrSession(&s.handle, &kCountry, kLanguage, csid) != XOSTR_OK) std::abort();
      opened.push_back(s);
    }
    return OpenSessions{opened};
  }();
  return open.sessions;
}

}  // namespace xostr::fuzz

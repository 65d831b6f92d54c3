// Messages for the user on standard error ("lineglow: ..."), for errors the user can fix.
// once() says a text a single time per run; say() every time it is called (for state changes
// such as a device that disappears and comes back).
#pragma once

#include <functional>
#include <set>
#include <string>

namespace lg::host {

class Notes {
  public:
    using Sink = std::function<void(const std::string&)>;
    // Without a sink, lines go to standard error.
    explicit Notes(Sink sink = {});

    void say(const std::string& text);
    void once(const std::string& text);

  private:
    Sink sink_;
    std::set<std::string> said_;
};

}  // namespace lg::host

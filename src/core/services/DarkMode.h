#pragma once

// The desktop's light or dark preference for applications.
class IDarkMode {
public:
    virtual ~IDarkMode() = default;
    // True when the user's desktop asks applications for a dark look; false for light,
    // no preference, or when it cannot be found out.
    virtual bool IsWindowsDarkMode() const = 0;
};

#pragma once

#include <QString>

// Registration of the program to start with the user's desktop session.
class IAutoStart {
public:
    virtual ~IAutoStart() = default;

    // Whether a registration exists that starts something (made by us or by hand).
    virtual bool IsEnabled() const = 0;
    // Registers the program file. False with a German message when it cannot be written.
    virtual bool Enable(QString* error) = 0;
    // Removes the registration. False with a German message when it cannot be removed.
    virtual bool Disable(QString* error) = 0;
};

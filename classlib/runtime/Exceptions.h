// The exceptions of the class library. Every failure the library or a control
// reports is one of these; its message is the text the user is shown.
#pragma once

#include <exception>
#include <string>

namespace classlib {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : m_message(std::move(message)) { }
    const std::string& Message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

// Text that does not convert to a number.
class EConvertError : public Exception {
    using Exception::Exception;
};

// Floating-point faults, raised by the checked operations of Extended.h.
class EMathError : public Exception {
    using Exception::Exception;
};
class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") { }
};
class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") { }
};
class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") { }
};

// An operation that the object's present state does not allow.
class EInvalidOperation : public Exception {
    using Exception::Exception;
};

// A value outside what an object can take.
class EArgumentOutOfRange : public Exception {
    using Exception::Exception;
};

// The system could not provide a resource (a timer, a window).
class EOutOfResources : public Exception {
    using Exception::Exception;
};

// A published property that does not exist or a value that does not parse.
class EPropertyError : public Exception {
    using Exception::Exception;
};

}

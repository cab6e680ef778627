#pragma once

#include "FileErrors.h"

#include <QString>

#include <optional>
#include <utility>

namespace sorvane {

// The message of a failed operation, on its way into a Result: `return Unexpected(reason);`.
// A failed file operation keeps its FileError too, so that a caller can word the path and the
// cause apart; its message is the error's text (path: reason).
struct Unexpected {
    explicit Unexpected(QString message)
        : error(std::move(message))
    {
    }
    explicit Unexpected(FileError failure)
        : error(failure.text())
        , file(std::move(failure))
    {
    }
    QString error;
    std::optional<FileError> file;
};

// What an operation that can fail with a message gives back: its value, or the message (in the
// words the user is shown, or the cause the caller puts into them). There is deliberately no
// conversion to bool: the convention it replaced read `if (error)` for a failure, so code written
// for that must fail to build rather than read the other way round.
template<typename T>
class [[nodiscard]] Result
{
public:
    Result(T value)
        : m_value(std::move(value))
    {
    }
    Result(Unexpected failure)
        : m_error(std::move(failure.error))
        , m_file(std::move(failure.file))
    {
    }

    bool ok() const { return m_value.has_value(); }
    bool failed() const { return !ok(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    const T &operator*() const { return *m_value; }
    const T *operator->() const { return &*m_value; }
    // Empty on success.
    const QString &error() const { return m_error; }
    // Set when a file operation failed.
    const std::optional<FileError> &fileError() const { return m_file; }
    // The failure as it is, to pass on from a function of another type: `return read.failure();`.
    Unexpected failure() const { return m_file ? Unexpected(*m_file) : Unexpected(m_error); }

private:
    std::optional<T> m_value;
    QString m_error;
    std::optional<FileError> m_file;
};

// An operation that gives nothing back but may fail with a message: `return {};` on success.
class [[nodiscard]] Status
{
public:
    Status() = default;
    Status(Unexpected failure)
        : m_failed(true)
        , m_error(std::move(failure.error))
        , m_file(std::move(failure.file))
    {
    }

    bool ok() const { return !m_failed; }
    bool failed() const { return m_failed; }
    // Empty on success.
    const QString &error() const { return m_error; }
    // Set when a file operation failed.
    const std::optional<FileError> &fileError() const { return m_file; }
    // The failure as it is, to pass on from a function of another type: `return written.failure();`.
    Unexpected failure() const { return m_file ? Unexpected(*m_file) : Unexpected(m_error); }

private:
    bool m_failed = false;
    QString m_error;
    std::optional<FileError> m_file;
};

} // namespace sorvane

#pragma once
// The exceptions the program's code raises and handles, named as the framework named them.
#include <stdexcept>
#include <string>

class RuntimeException : public std::runtime_error {
public:
  explicit RuntimeException(const std::string& message) : std::runtime_error(message) {}
};

// Use of an object reference that is nil.
class NilObjectException : public RuntimeException {
public:
  NilObjectException() : RuntimeException("NilObjectException") {}
  explicit NilObjectException(const std::string& what) : RuntimeException(what) {}
};

// An index outside an array's or a control's range.
class OutOfBoundsException : public RuntimeException {
public:
  OutOfBoundsException() : RuntimeException("OutOfBoundsException") {}
  explicit OutOfBoundsException(const std::string& what) : RuntimeException(what) {}
};

// An argument that the called code refuses, such as a name a preset cannot have.
class InvalidArgumentException : public RuntimeException {
public:
  explicit InvalidArgumentException(const std::string& what) : RuntimeException(what) {}
};

// Starting the job thread while it runs.
class ThreadAlreadyRunningException : public RuntimeException {
public:
  ThreadAlreadyRunningException() : RuntimeException("ThreadAlreadyRunningException") {}
};

// A file could not be read or written; carries the file and the reason.
class IOException : public RuntimeException {
public:
  IOException(const std::string& path, const std::string& reason)
      : RuntimeException(path + ": " + reason), path_(path), reason_(reason) {}
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

private:
  std::string path_;
  std::string reason_;
};

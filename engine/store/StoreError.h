#pragma once
// The error a store file raises when it cannot be created, opened or written. Its message names
// the file; the app reports it and exits at start-up.

#include <stdexcept>
#include <string>

namespace engine {

class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine

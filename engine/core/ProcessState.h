#pragma once
// State that lives for the whole process (event channels, singletons' held instances, cached
// preferences). Each piece registers itself here, so that every engine starts with all of it
// clean and can tell, when it shuts down, what was left behind.

#include <string>
#include <vector>

namespace engine {

class ProcessState {
public:
    ProcessState();
    virtual ~ProcessState();
    ProcessState(const ProcessState&) = delete;
    ProcessState& operator=(const ProcessState&) = delete;

    virtual void Reset() = 0;
    virtual bool IsClean() const = 0;
    virtual std::string Describe() const = 0;

    static void ResetAll();
    // What is not clean, described.
    static std::vector<std::string> Leftovers();

private:
    ProcessState* next_ = nullptr;
};

}  // namespace engine

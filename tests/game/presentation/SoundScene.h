#pragma once
// Scene pieces for the sound tests: an object by id and name, and a music track on it.

#include "engine/core/FieldCodec.h"

#include <string>

namespace testing_support {

inline engine::Json Object(int id, const std::string& name, engine::Json components) {
    return {{"id", id}, {"name", name}, {"components", components}};
}

// A looping track that waits to be played.
inline engine::Json Track(int id, const std::string& name, const std::string& clip, float volume) {
    return Object(id, name,
                  engine::Json::array({{{"type", "AudioSource"},
                                        {"clip", clip},
                                        {"loop", true},
                                        {"volume", volume},
                                        {"playOnAwake", false}}}));
}

}  // namespace testing_support

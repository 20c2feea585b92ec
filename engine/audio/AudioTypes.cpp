#include "engine/audio/AudioTypes.h"

namespace engine {

ComponentTypeList& AudioTypes() {
    // Made on first use: the module's registrations fill it before main().
    static ComponentTypeList types("audio");
    return types;
}

void RegisterAudioTypes(TypeRegistry& types) {
    AudioTypes().AddTo(types);
}

}  // namespace engine

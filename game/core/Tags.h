#pragma once
// Tag names shared by the level components.

class Tags {
public:
    static constexpr const char* Player = "Player";
    static constexpr const char* TakeOffPlatform = "TakeOffPlatform";
    static constexpr const char* Respawn = "Respawn";
};

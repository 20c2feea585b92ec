#pragma once
// A pattern sequencer for the music: instruments play notes on a grid of steps at a tempo, and
// a song renders into one loop. Every note is over by the loop's end (a note that would ring on
// is shortened), so the loop ends as quietly as it starts and repeats without a seam.
//
//     Song song{.beatsPerMinute = 120, .stepsPerBeat = 4, .steps = 64};
//     song.parts.push_back({kick, Hits("x...x...x...x...", 0, 4)});
//     song.parts.push_back({bass, Melody("A1 - . A2 . A1 - . F1 - . F2 . G1 . G2")});
//     Samples loop = RenderSong(song);

#include "engine/audio/synth/Synth.h"

#include <string_view>
#include <vector>

namespace engine::synth {

struct Instrument {
    Tone tone;
    // A pitched instrument sounds each note's pitch (its tone's glide keeps its ratio) and holds
    // it for `gate` of the note's steps; an unpitched one (a drum) always sounds its tone as is.
    bool pitched = true;
    float gate = 0.9f;
};

struct Note {
    int step = 0;
    float pitch = 60;  // MIDI note number (60 is middle C)
    int steps = 1;
    float velocity = 1;
};

struct Part {
    Instrument instrument;
    std::vector<Note> notes;
};

struct Song {
    float beatsPerMinute = 120;
    int stepsPerBeat = 4;
    int steps = 64;
    std::vector<Part> parts;

    double StepSeconds() const { return 60.0 / (beatsPerMinute * stepsPerBeat); }
    double Seconds() const { return StepSeconds() * steps; }
};

// Exactly Seconds() long.
Samples RenderSong(const Song& song);

// One character per step: 'x' a hit, 'o' a soft hit (half velocity), anything else a rest. The
// pattern repeats `times` times, one after the other.
std::vector<Note> Hits(std::string_view pattern, float pitch = 60, int times = 1);
// Space-separated tokens, one per step: a note name ("A2", "F#3", "Bb4") starts a note, "-"
// holds the one before a step longer, "." rests. Throws std::invalid_argument on a bad token.
std::vector<Note> Melody(std::string_view line, int firstStep = 0);
// The MIDI number of a note name such as "C4" (60), "F#3" or "Bb2".
float NotePitch(std::string_view name);
// Notes sounding together: `root` plus each of `intervals` semitones, all starting at `step`.
std::vector<Note> Chord(float root, const std::vector<int>& intervals, int step, int steps,
                        float velocity = 1);

}  // namespace engine::synth

/*
 * Turns note names and hit patterns into notes on a step grid, and renders a song's parts into one
 * buffer of fixed length. For each note, RenderSong builds a tone from the instrument, varies the
 * seed if it is noise, shortens it to the room left in the loop, and mixes in the cached or newly
 * made samples. The seed and the length must be settled before the cache is asked, because it
 * finds sounds by comparing whole tones. The text parsers work apart from this and only produce
 * the notes a part holds.
 */
#include "engine/audio/synth/Sequencer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine::synth {

namespace {

// Shortens a note that would ring past the loop's end so that its release ends there.
void FitInto(Tone& tone, double room) {
    // With 0.2 s of room and a release of 0.08 s, the release becomes 0.05 s and the hold 0.15 s.
    // A note starting at or after the loop's end gets no room, so both become 0 and it renders to
    // nothing.
    if (tone.Length() <= room) return;
    float space = static_cast<float>(std::max(room, 0.0));
    tone.envelope.release = std::min(tone.envelope.release, space * 0.25f);
    tone.held = space - tone.envelope.release;
}

Tone ToneFor(const Instrument& instrument, const Note& note, double stepSeconds) {
    Tone tone = instrument.tone;
    if (instrument.pitched) {
        // The ratio has to be taken before hz is overwritten. A tone gliding from 200 to 100 Hz
        // keeps its 0.5, so a note at 440 Hz glides to 220; 0 stands for no glide.
        float ratio = tone.endHz > 0 ? tone.endHz / tone.hz : 0;
        tone.hz = MidiHz(note.pitch);
        tone.endHz = ratio > 0 ? tone.hz * ratio : 0;
        tone.held = static_cast<float>(note.steps * stepSeconds) * instrument.gate;
    }
    tone.gain *= note.velocity;
    return tone;
}

// The tokens are views into the line, so they must not outlive it. Only the space character
// separates them.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t at = 0;
    while (at < line.size()) {
        size_t begin = line.find_first_not_of(' ', at);
        if (begin == std::string_view::npos) break;
        size_t end = line.find(' ', begin);
        if (end == std::string_view::npos) end = line.size();
        tokens.push_back(line.substr(begin, end - begin));
        at = end;
    }
    return tokens;
}

// Songs repeat themselves: each different note is synthesised once and mixed in wherever it
// plays.
class NoteCache {
public:
    const Samples& Render(const Tone& tone) {
        // The returned reference holds only until the next call, as adding an entry may move the
        // others; RenderSong mixes it in at once. The search is linear, which suits the few
        // different tones of a song.
        for (const auto& [made, samples] : made_)
            if (made == tone) return samples;
        made_.emplace_back(tone, RenderTone(tone));
        return made_.back().second;
    }

private:
    std::vector<std::pair<Tone, Samples>> made_;
};

// Drum hits take turns among a few noise seeds, so repeats do not sound stamped out.
constexpr uint32_t kNoiseVariants = 4;

}  // namespace

Samples RenderSong(const Song& song) {
    const double step = song.StepSeconds();
    const double loop = song.Seconds();
    Samples samples = Silence(loop);
    NoteCache cache;
    for (const Part& part : song.parts) {
        uint32_t hit = 0;
        for (const Note& note : part.notes) {
            Tone tone = ToneFor(part.instrument, note, step);
            // The seed offsets run 0, 131, 262, 393 and start again, so equal hits need at most
            // four cache entries. The count restarts with each part.
            if (tone.wave == Wave::Noise) tone.seed += 131u * (hit++ % kNoiseVariants);
            double start = note.step * step;
            FitInto(tone, loop - start);
            Mix(samples, cache.Render(tone), start);
        }
    }
    // Start and length are rounded separately, so a last note may reach past the end by a sample;
    // this cuts the loop back to its exact size.
    samples.resize(SampleAt(loop), 0.0f);
    return samples;
}

std::vector<Note> Hits(std::string_view pattern, float pitch, int times) {
    std::vector<Note> notes;
    const int length = static_cast<int>(pattern.size());
    for (int repeat = 0; repeat < times; ++repeat) {
        for (int i = 0; i < length; ++i) {
            // In a 16-character pattern, character 4 of the second repeat lands on step 20.
            if (pattern[i] == 'x') notes.push_back({repeat * length + i, pitch, 1, 1.0f});
            if (pattern[i] == 'o') notes.push_back({repeat * length + i, pitch, 1, 0.5f});
        }
    }
    return notes;
}

float NotePitch(std::string_view name) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw std::invalid_argument("not a note name: " + std::string(name));
    // Octaves change at C, so A and B carry the highest offsets. Bb2 is 11 - 1 + 12 * 3 = 46, and
    // Cb4 comes out as 59, the same as B3.
    int semitone = kSemitones[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') {
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    // Requires at least one digit and nothing else after the accidental, so negative octaves are
    // refused.
    if (at >= name.size() || name.find_first_not_of("0123456789", at) != std::string_view::npos)
        throw std::invalid_argument("not a note name: " + std::string(name));
    int octave = std::stoi(std::string(name.substr(at)));
    return static_cast<float>(12 * (octave + 1) + semitone);
}

std::vector<Note> Melody(std::string_view line, int firstStep) {
    std::vector<Note> notes;
    int step = firstStep;
    bool holding = false;
    for (std::string_view token : Tokens(line)) {
        if (token == "-") {
            // This also protects notes.back() from an empty list. A rest ends the hold, so "A1 .
            // -" throws as well.
            if (!holding) throw std::invalid_argument("a hold with no note before it");
            ++notes.back().steps;
        } else if (token == ".") {
            holding = false;
        } else {
            notes.push_back({step, NotePitch(token), 1, 1.0f});
            holding = true;
        }
        ++step;
    }
    return notes;
}

std::vector<Note> Chord(float root, const std::vector<int>& intervals, int step, int steps,
                        float velocity) {
    std::vector<Note> notes;
    for (int interval : intervals)
        notes.push_back({step, root + interval, steps, velocity});
    return notes;
}

}  // namespace engine::synth

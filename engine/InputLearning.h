#pragma once
// Input learning seen from the windows: the "Channel in use" question that the
// engine raises when an audio input being learned already belongs to a zone,
// its answer, and the names of learned keys.

#include <string>

// Texts of the question; the window shows them with Yes and No, kept on top.
inline constexpr const char* LEARN_QUESTION_CAPTION = "Channel in use";
inline constexpr const char* LEARN_QUESTION_TEXT =
    "This device channel is allready set to another track, switch it to this track?";

// The answer to the question EngineOutlet::PostLearnQuestion asked about zone
// (0..2) of track and inputId. Takes the engine lock. Yes frees that zone and
// captures the input (after asking about the next zone that uses it, if any);
// No captures nothing. An answer that no longer fits (the learn ended, the
// kit changed) only closes the question.
void AnswerLearnQuestion(int track, int zone, int inputId, bool yes);

// The Trigger settings dialog's timing learn switches (take the engine lock).
// Retrigger-time learn for one zone (0..2) of a track; wait-time learn for a
// track. Off clears the track and zone to 0.
void SetRetriggerLearn(bool on, int track, int zone);
void SetWaitTimeLearn(bool on, int track);

// The label of a learned key code, as shown after "Key: ".
std::string LearnKeyName(int code);

#pragma once
// ClipSynth: every sound of the game made in code, so no asset files ship.
// Each function builds a fresh clip at 44100 Hz; ClipLibrary caches them by name.
// Loops (engine, reversing beep, rain, paw steps, both music tracks) join seamlessly: their
// last sample runs on into their first.

#include "engine/audio/audio_clip.h"

namespace busway {

class ClipSynth {
 public:
  static ClipPtr Click();          // short UI tick, 0.05 s
  static ClipPtr ReverseBeep();    // one beep and its pause, loop, 1 s
  static ClipPtr LevelSuccess();   // rising major arpeggio, 1.6 s
  static ClipPtr LevelFail();      // falling minor line, 1.4 s
  static ClipPtr LevelFail2();     // low buzzing drop, 1 s
  static ClipPtr LevelUp();        // quick rising sweep with a chime, 0.8 s
  static ClipPtr Reward();         // coin: two bright notes, 0.4 s
  static ClipPtr Whoosh();         // swept noise for panels sliding in, 0.5 s
  static ClipPtr Horn();           // two-tone vehicle horn, 0.6 s
  static ClipPtr Crash();          // noise burst with a thud, 0.8 s
  static ClipPtr Growl();          // rough low rumble for animal attacks, 0.7 s
  static ClipPtr Yelp();           // short pitched cry for animal hits, 0.35 s
  static ClipPtr Gulp();           // drinking and eating, 0.5 s
  static ClipPtr Bark();           // two short barks, 0.5 s
  static ClipPtr StepsWalk();      // four soft paw steps, loop, 1 s
  static ClipPtr StepsRun();       // six quick paw steps, loop, 0.6 s
  static ClipPtr Jump();           // springy rising sweep, 0.4 s
  static ClipPtr Howl();           // rising then long falling cry, 1.2 s
  static ClipPtr Sting();          // dark swelling chord under an intro, 2 s
  static ClipPtr Rain();           // soft filtered noise, loop, 4 s
  static ClipPtr EngineHum();      // idling engine, loop, 1 s
  static ClipPtr MenuMusic();      // calm melody, loop, 8 s
  static ClipPtr GameplayMusic();  // livelier melody, loop, 6 s
};

}  // namespace busway

// The rules of each actor kind, step 2 of an actor's update. They come with
// play; until then no kind has a rule of its own, and actors move by their
// requests, their jump and gravity alone.
#include "game/Unit1.h"

void TForm1::KindRules(int32_t) {}

void TForm1::Patrol(int32_t) {}

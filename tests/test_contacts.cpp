// What touching the character does, kind by kind, through the real tick:
// a treasure is taken and counted, an enemy falls away, a shot costs the
// character, the goal wins the level, and anything else does nothing.
#include <gtest/gtest.h>

#include "GameFixture.h"

using testing_support::WriteStartFiles;

namespace {

// Ground rows 9 to 11 of a 20 x 12 level: an actor standing on it has Y 249.
constexpr int32_t GroundY = 32 * 9 - 39;
constexpr int32_t CharacterX = 100;

enum class Touch { Taken, EnemyFalls, CharacterLost, LevelWon, Nothing };

const char* Name(Touch t) {
    switch (t) {
        case Touch::Taken:
            return "taken";
        case Touch::EnemyFalls:
            return "enemy falls";
        case Touch::CharacterLost:
            return "character lost";
        case Touch::LevelWon:
            return "level won";
        case Touch::Nothing:
            return "nothing";
    }
    return "?";
}

// An actor as the game spawns it: the fields that its spawner sets.
struct Toucher {
    const char* kind;
    uint8_t gravity;
    uint8_t smallBox;
    int32_t speed;
    int32_t alive;  // a shot's direction code, 1 otherwise
    int32_t frame;  // a treasure's kind, or whose remains
    Touch touch;
    int32_t remainsFrame;  // an enemy's remains
};

// Every kind in the order of the contact rules, then those with no rule.
const Toucher Touchers[] = {
    {"Walker", 1, 0, 2, 1, 0, Touch::EnemyFalls, 1},
    {"WalkerShot", 0, 1, 3, 1, 0, Touch::CharacterLost, 0},
    {"Goal", 1, 0, 2, 1, 0, Touch::LevelWon, 0},
    {"Treasure", 1, 1, 2, 1, 0, Touch::Taken, 0},
    {"Treasure", 1, 1, 2, 1, 1, Touch::Taken, 0},  // a special one
    {"FlyerShot", 0, 1, 2, 4, 0, Touch::CharacterLost, 0},
    {"Flyer", 0, 0, 2, 1, 0, Touch::EnemyFalls, 2},
    {"SentryShot", 0, 1, 1, 1, 0, Touch::CharacterLost, 0},
    {"Sentry", 1, 0, 2, 1, 0, Touch::EnemyFalls, 3},
    {"FireworkShot", 0, 1, 4, 1, 0, Touch::CharacterLost, 0},
    {"Firework", 1, 0, 2, 1, 0, Touch::EnemyFalls, 4},
    {"FireworkShot2", 0, 1, 2, 6, 0, Touch::CharacterLost, 0},
    {"Fall", 1, 0, 2, 1, 0, Touch::Nothing, 0},  // the character's own remains
    {"Fall", 1, 0, 2, 1, 3, Touch::Nothing, 0},  // a sentry's
    {"Empty", 0, 0, 2, 1, 0, Touch::Nothing, 0},
    {"Skarvo", 1, 0, 2, 1, 0, Touch::Nothing, 0},  // a second one, out of slot 1
};

struct Contacts : ::testing::Test, testing_support::StartedGame {
    // A fresh level with the character standing at CharacterX and the
    // toucher `dx` pixels to its right, fielded as its spawner fields it.
    int Place(const Toucher& t, int32_t dx) {
        testing_support::StartPlayOnGround(f, 20, 12, 9, 12, 11);
        WriteStartFiles(dir);
        f.LevelLog[1][2] = 0;
        f.LevelTreasure = f.SpecialCount = f.TotalTreasure = f.HudTimer = 0;
        f.CameraTarget = 1;
        EXPECT_TRUE(f.SpawnActor("Skarvo", CharacterX, GroundY, 1));
        EXPECT_TRUE(f.SpawnActor(t.kind, CharacterX + dx, GroundY, t.gravity));
        TActor& a = f.Actors[f.LastSpawned];
        a.SmallBox = t.smallBox;
        a.Speed = t.speed;
        a.Alive = t.alive;
        a.Frame = t.frame;
        return f.LastSpawned;
    }
    int CountFalls() const {
        int n = 0;
        for (int i = 1; i <= MaxActors; ++i)
            n += f.Actors[i].Alive > 0 && f.Actors[i].Kind == "Fall";
        return n;
    }
    int FindFall(int32_t frame) const {
        for (int i = 1; i <= MaxActors; ++i)
            if (f.Actors[i].Alive > 0 && f.Actors[i].Kind == "Fall" && f.Actors[i].Frame == frame)
                return i;
        return 0;
    }
};

}  // namespace

TEST_F(Contacts, EachKindTouchingTheCharacter) {
    for (const Toucher& t : Touchers) {
        SCOPED_TRACE(std::string(t.kind) + " frame " + std::to_string(t.frame) + ": " +
                     Name(t.touch));
        // Two pixels apart, and still touching after the toucher's own update.
        const int slot = Place(t, 2);
        g.RunTicks(1);

        switch (t.touch) {
            case Touch::Taken:
                EXPECT_EQ(f.Actors[slot].Kind, "Empty");
                EXPECT_EQ(f.LevelTreasure, t.frame == 0 ? 1 : 0);
                EXPECT_EQ(f.SpecialCount, t.frame == 1 ? 1 : 0);
                EXPECT_EQ(f.HudTimer, 79);  // counted down once in the step that took it
                break;
            case Touch::EnemyFalls: {
                EXPECT_EQ(f.Actors[slot].Kind, "Empty");
                EXPECT_EQ(f.Actors[slot].Alive, 0);
                const int remains = FindFall(t.remainsFrame);
                EXPECT_NE(remains, 0);
                EXPECT_EQ(f.CameraTarget, 1);  // only the character's remains take the camera
                break;
            }
            case Touch::CharacterLost: {
                EXPECT_EQ(f.Actors[1].Kind, "Empty");
                EXPECT_EQ(f.Actors[1].Alive, 0);
                EXPECT_EQ(f.Actors[slot].Kind, t.kind);  // the shot flies on
                const int remains = FindFall(0);
                ASSERT_NE(remains, 0);
                EXPECT_EQ(f.CameraTarget, remains);
                break;
            }
            case Touch::LevelWon:
                EXPECT_EQ(f.GameMode, 0);
                EXPECT_EQ(f.LevelLog[1][2], 1);
                EXPECT_EQ(dir.Read("maps/log.dat").substr(0, 6), "1\r\n1\r\n");
                for (int i = 1; i <= MaxActors; ++i) EXPECT_EQ(f.Actors[i].Alive, 0);
                break;
            case Touch::Nothing:
                EXPECT_EQ(f.Actors[slot].Kind, t.kind);
                EXPECT_GT(f.Actors[slot].Alive, 0);
                EXPECT_EQ(CountFalls(), std::string(t.kind) == "Fall" ? 1 : 0);  // no remains left
                break;
        }
        // Only the shots cost the character; only the goal ends the level.
        if (t.touch != Touch::CharacterLost && t.touch != Touch::LevelWon) {
            EXPECT_EQ(f.Actors[1].Kind, "Skarvo");
            EXPECT_EQ(f.Actors[1].Alive, 1);
        }
        if (t.touch != Touch::LevelWon) {
            EXPECT_EQ(f.GameMode, 1);
            EXPECT_EQ(f.LevelLog[1][2], 0);
        }
        if (t.touch != Touch::Taken) {
            EXPECT_EQ(f.LevelTreasure + f.SpecialCount, 0);
            EXPECT_EQ(f.HudTimer, 0);
        }
    }
}

TEST_F(Contacts, NoKindActsFromOutOfReach) {
    // 60 px apart no touch box meets the character's, whatever the kind.
    for (const Toucher& t : Touchers) {
        SCOPED_TRACE(std::string(t.kind) + " frame " + std::to_string(t.frame));
        const int slot = Place(t, 60);
        g.RunTicks(1);
        EXPECT_EQ(f.Actors[slot].Kind, t.kind);
        EXPECT_GT(f.Actors[slot].Alive, 0);
        EXPECT_EQ(f.Actors[1].Kind, "Skarvo");
        EXPECT_EQ(f.Actors[1].Alive, 1);
        EXPECT_EQ(f.GameMode, 1);
        EXPECT_EQ(f.LevelTreasure + f.SpecialCount, 0);
        EXPECT_EQ(f.HudTimer, 0);
    }
}

// The game form: its four components, its handlers and all of the game's
// state and rules. Nothing here sees SDL; the platform layer stands between.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/Cells.h"
#include "platform/dx/DXComponents.h"
#include "platform/dx/DXImageList.h"
#include "platform/vcl/Application.h"

// Table sizes.
constexpr int MaxActors = 500;
constexpr int MapSize = 200;   // columns and rows of Map
constexpr int MaxWorlds = 10;  // worlds of LevelLog and LevelNames
constexpr int LevelsPerWorld = 9;

struct TActor {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t VelX = 0;
    int32_t VelY = 0;
    uint8_t Facing = 0;  // 0 right, 1 left
    uint8_t Gravity = 0;
    uint8_t GoRight = 0;
    uint8_t GoLeft = 0;
    uint8_t GoUp = 0;
    uint8_t GoDown = 0;
    uint8_t SmallBox = 0;
    std::string Kind;  // at most 255 characters
    int32_t Alive = 0;
    int32_t HideTicks = 0;
    int32_t FirstFrame = 0;
    int32_t LastFrame = 0;
    int32_t Frame = 0;
    int32_t Speed = 0;
    int32_t JumpTimer = 0;
    int32_t Age = 0;

    bool operator==(const TActor&) const = default;
};

// The application's title and the window's caption on the chooser.
constexpr const char* GameTitle = "Virnalo";

// One picture that the actor pass draws, at a map position.
struct TSpriteDraw {
    const dx::TPictureCollectionItem* Picture = nullptr;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Frame = 0;
    bool Mirrored = false;
};

// Signed 32-bit counters that wrap past 2147483647 to -2147483648.
constexpr int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

class TForm1 : public vcl::TForm {
public:
    explicit TForm1(vcl::TApplication& app);

    // The four components.
    dx::TDXDraw DX;
    dx::TDXImageList SD;
    dx::TDXTimer Game;
    dx::TDXInput Player1;

    // Handlers.
    void GameTimer(int32_t LagCount);
    // One tick as the timer runs it; without drawing, no frame is composed
    // or presented (the chooser still composes its own), for tools that
    // play by the rules alone.
    void RunTick(bool Drawing);
    void DXInitialize();
    void DXFinalize();

    // The two steps of a tick and their shared frame.
    void ChooserStep();
    void PlayStep() { PlayStep(true); }
    void ToggleBigView();
    void StretchToBigView();

    // Saved progress.
    void ReadProgressFiles();   // log.dat, names.dat, misc.dat
    void WriteProgressFiles();  // log.dat, then misc.dat (banks LevelTreasure)

    // Actor table.
    bool SpawnActor(const std::string& Kind, int32_t X, int32_t Y, uint8_t Gravity);
    void KillActor(int32_t Index);
    void ClearActors();

    // Level loading.
    void LoadLevel(const std::string& FileName);
    // Starts the chosen row of the current world (or its secret level) as
    // the chooser does: the table emptied, the map loaded, play on.
    void StartLevel(bool Secret);

    // Collision tests.
    bool TileBlocked(int32_t X, int32_t Y) const;
    bool ActorsTouch(int32_t A, int32_t B) const;

    // Movement and animation.
    void UpdateActor(int32_t Index);
    void KindRules(int32_t Index);  // what the actor's kind does, before it moves
    void Patrol(int32_t Index);
    void Animate(int32_t Index, int32_t First, int32_t Last);

    // Play. The rules of a step run apart from its drawing, so that tools
    // can play by the game's own rules without drawing a frame.
    void PlayStep(bool Drawing);
    void PlayFrame(bool Drawing);
    void DrawScenery();  // background and tiles, from the map and camera
    bool PlayRules();    // true when the treasure counters show this step
    void DrawSprites();  // what the actor pass recorded, in its order
    void DrawCounters();
    // The back surface's canvas set up for the game's texts: ink only, the
    // 8-point face, this colour. The caller releases it.
    dx::TCanvas& TextCanvas(dx::TColor Color);
    void EndLevel();
    // The depth in map pixels below which the character is lost.
    int32_t WaterDepth() const {
        return int32_t(uint32_t(WaterLevel[World][Level]) * uint32_t(TileSize));
    }

    // Map cells, addressed from 0 as the file lays them out.
    uint8_t& Cell(int c, int r) { return Map[size_t(c) * MapSize + size_t(r)]; }
    uint8_t Cell(int c, int r) const { return Map[size_t(c) * MapSize + size_t(r)]; }

    // Slots 1 .. MaxActors; slot 0 is never used.
    std::array<TActor, MaxActors + 1> Actors{};
    int32_t LastSpawned = 0;
    int32_t CameraTarget = 0;
    std::vector<TSpriteDraw> Sprites;  // this step's actor pass, for drawing

    std::array<uint8_t, MapSize * MapSize> Map{};  // all solid (0) at start
    uint8_t MapWidth = 0;
    uint8_t MapHeight = 0;

    // [world][level], both from 1.
    std::array<std::array<int32_t, LevelsPerWorld + 1>, MaxWorlds + 2> LevelLog{};
    std::array<std::array<std::string, LevelsPerWorld + 1>, MaxWorlds + 2> LevelNames{};
    std::array<std::array<int32_t, LevelsPerWorld + 1>, MaxWorlds + 2> WaterLevel{};
    std::array<std::string, MaxWorlds + 2> WorldNames{};

    int32_t GameMode = 0;  // 0 chooser, 1 play
    uint8_t World = 0;
    uint8_t Level = 0;
    int32_t ChooserRow = 0;
    int32_t ArrowFrame = 0;

    int32_t LevelTreasure = 0;
    int32_t SpecialCount = 0;
    int32_t TotalTreasure = 0;
    int32_t HudTimer = 0;

    int32_t Tick = 0;
    int32_t CameraX = 0;
    int32_t CameraY = 0;
    uint8_t BigView = 0;
};

// The start of the main block, shared by the program, the headless driver,
// the tools and the tests: the application set up with its title and the
// form created; the caller shows it and runs it.
void BootGame(vcl::TApplication& app, std::unique_ptr<TForm1>& form);

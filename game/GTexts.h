// The texts of the game's screens: menus, options page, story, game over, victory with its
// credit blocks, and the level's title lines. Every screen takes its words from here.
#pragma once

#include <cstdint>

enum GText : int32_t
{
    kTextPlay,
    kTextOptions, // two leading blanks, kept: the label sits centred by eye
    kTextExit,
    kTextMusic,
    kTextEffects,
    kTextDone,
    kTextStory1,
    kTextStory2,
    kTextStory3,
    kTextStory4,
    kTextGameOver,
    kTextCongratulations,
    kTextCreditsProgramming,
    kTextCreditsGraphics,
    kTextCreditsSound,
    kTextCreditsClosing,
    kTextLevelTitle, // "Level %d/%d" with the world and the level
    kTextFinalLevel,
    kTextLoading,
    kTextPaused,
    kTextPauseResume,
    kTextPauseGiveUp,
    kTextPauseMenu,
    kTextContinue,
    kTextScreenshotSaved,
    kTextJungleCard, // the mini-games' title cards: the name, then its keys or its goal
    kTextPteroCard,
    kTextElevatorCard,
    kTextCount,
};

const char* GetGameText(GText text);

// The five blocks of the victory screen, in order: the congratulation and the credits.
constexpr GText kVictoryBlocks[5] = {kTextCongratulations, kTextCreditsProgramming, kTextCreditsGraphics,
                                     kTextCreditsSound, kTextCreditsClosing};

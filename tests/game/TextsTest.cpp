/*
 * Checks how chat lines and on-screen status texts are built, using plain calls without a network
 * or state shared between tests. A typed line is joined with its sender's name and cut to what a
 * client shows, and a separate step splits a message into rows. The status texts are compared
 * character by character, line breaks included, so a change of wording has to be made here too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "chat/ChatText.h"
#include "hud/HudText.h"

using namespace CoglingGame;

TEST(ChatText, MeTurnsIntoANoticeWithoutASeparator) {
    struct Case {
        const char* typed;
        const char* expected;
        // The name takes the place of "/me" and the rest follows as typed, so the space in "Ann
        // waves" is the player's own. The command must be complete and in lower case to count.
        TextStyle style;
    } cases[] = {
        {"/me waves", "Ann waves", TextStyle::Notice},
        {"/mewaves", "Annwaves", TextStyle::Notice},
        {"/me", "Ann", TextStyle::Notice},
        {"/Me hi", "Ann: /Me hi", TextStyle::Chat},
        {"/m", "Ann: /m", TextStyle::Chat},
        {"hello", "Ann: hello", TextStyle::Chat},
    };
    for (const auto& c : cases) {
        const ChatLine line = composeChatLine("Ann", c.typed, std::strlen(c.typed));
        EXPECT_EQ(line.text, c.expected) << c.typed;
        EXPECT_EQ(line.style, c.style) << c.typed;
    }
}

TEST(ChatText, RelayedLineIsCutToWhatAClientShows) {
    // The limit of 127 covers the name as well: "Ann: " leaves room for 122 typed characters, and
    // the notice form, with "Ann" alone, for 124.
    const std::string typed(500, 'x');
    EXPECT_EQ(composeChatLine("Ann", typed.data(), typed.size()).text.size(), 127u);
    const std::string me = "/me" + typed;
    EXPECT_EQ(composeChatLine("Ann", me.data(), me.size()).text.size(), 127u);
}

TEST(ChatText, NamesAndShownLinesStopAtTheirLimitOrTheFirstNul) {
    const std::string forty(40, 'n');
    EXPECT_EQ(helloName(reinterpret_cast<const unsigned char*>(forty.data()), forty.size()), std::string(31, 'n'));
    const unsigned char withNul[] = {'A', 'n', 'n', 0, 'X'};
    EXPECT_EQ(helloName(withNul, sizeof withNul), "Ann");
    EXPECT_EQ(helloName(withNul, 0), "");
    EXPECT_EQ(helloName(nullptr, 0), "") << "an empty hello has no buffer";
    EXPECT_EQ(shownTextLine(nullptr, 0), "");

    const std::string long200(200, 'y');
    EXPECT_EQ(shownTextLine(long200.data(), long200.size()), std::string(127, 'y'));
    // The length 8 reaches past the NUL inside the literal, so it is the NUL that ends the text
    // here.
    EXPECT_EQ(shownTextLine("hi\0there", 8), "hi");
}

TEST(ChatText, LongMessagesTakeTwoRowsAndNeverMore) {
    EXPECT_EQ(splitChatMessage(std::string(68, 'a')).size(), 1u);
    const auto two = splitChatMessage(std::string(68, 'a') + "b");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1], "\tb");
    // The first row holds 68 characters and the second takes the other 132 behind its tab, since a
    // third row is never opened.
    const auto long200 = splitChatMessage(std::string(200, 'c'));
    ASSERT_EQ(long200.size(), 2u);
    EXPECT_EQ(long200[1], "\t" + std::string(132, 'c'));
    EXPECT_EQ(splitChatMessage("").size(), 1u);
}

// The argument is subtracted from 66, so 3 leaves 63. From 66 upwards the result stays 0, where an
// unsigned subtraction would wrap to a huge cap.
TEST(ChatText, LineCapNeverUnderflows) {
    EXPECT_EQ(chatLineCap(3), 63u);
    EXPECT_EQ(chatLineCap(0), 66u);
    EXPECT_EQ(chatLineCap(66), 0u);
    EXPECT_EQ(chatLineCap(200), 0u);
}

TEST(HudText, StatusTexts) {
    EXPECT_EQ(lobbyStatusText(false, 1, 3), "Waiting. F4 = Ready.Your Status: Scared\n1 / 3 are ready.");
    EXPECT_EQ(lobbyStatusText(true, 2, 2), "Waiting. F4 = Ready.Your Status: Ready\n2 / 2 are ready.");
    EXPECT_EQ(waveStatusText(4, false), "Wave: 4");
    EXPECT_EQ(waveStatusText(5, true), "Wave: 5\nWave complete.\nNext wave incoming.");
}

TEST(HudText, GameOverText) {
    MatchFigures f;
    f.damageDealt = 120;
    f.damageTaken = 7;
    f.deaths = 2;
    f.kills = 9;
    f.powerups = 3;
    f.accuracy = 0.756f;
    f.tanksDestroyed = 4;
    f.battleshipsDestroyed = 1;
    f.awardNames = {"Ann", "Bob", "Cy"};
    EXPECT_EQ(gameOverMessage(12, f),
              "Game Over On Wave 12\n\nDamage Dealt: 120\nDamage Taken: 7\nDeaths: 2\nKills: 9\nPowerups: 3\n"
              "Accuracy: 75%\n\nMechs Destroyed: 4\nBattleships Destroyed: 1\n\nMost Kills: Ann\n"
              "Sharpshooter: Bob\nMost Deaths: Cy\n\nPress F4 to continue.");

    // Percentages are cut, not rounded: 0.756 shows 75. The 0.29 row needs the product in float,
    // which rounds to 29; in double it stays just below and would show 28. NaN, infinity and 1e30
    // have no int value, so they show 0.
    struct Case {
        float accuracy;
        const char* shown;
    } cases[] = {
        {0.756f, "Accuracy: 75%"},
        {1.5f, "Accuracy: 150%"},
        {0.29f, "Accuracy: 29%"},
        {0.0f, "Accuracy: 0%"},
        {std::numeric_limits<float>::quiet_NaN(), "Accuracy: 0%"},
        {std::numeric_limits<float>::infinity(), "Accuracy: 0%"},
        {1e30f, "Accuracy: 0%"},
    };
    for (const auto& c : cases) {
        f.accuracy = c.accuracy;
        EXPECT_NE(gameOverMessage(1, f).find(c.shown), std::string::npos) << c.accuracy;
    }
    f.kills = 0xFFFFFFFFu;  // shown signed, as the counters always were
    EXPECT_NE(gameOverMessage(1, f).find("Kills: -1\n"), std::string::npos);
}

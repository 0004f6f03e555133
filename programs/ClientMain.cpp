// The client: a 700 x 700 window, started without arguments.

#include "CoglingGame.h"

int main() {
    CoglingGame::CoglingGame game;
    game.run();
    return 0;
}

// The client: a 700 x 700 window, started without arguments.

#include "core/Game.h"
#include "render/Stage.h"

int main() {
    Kestrum::Game game("Brindlemoor", false);
    Kestrum::Stage stage(39.0625f, 15.625f, 7.8125f);
    game.setStage(&stage);
    game.run();
    return 0;
}

#pragma once
// Pixel sizes of every generated image. The game maps 256 image pixels to one
// world unit, so wherever a sprite has to cover a collision box or a decoration
// has to meet level geometry, its size follows from those numbers. The frame
// cut of a sprite sheet also matters: a sheet of several rows and columns is
// drawn 1/256 smaller than its cell per row and column, a one-row sheet drops
// each cell's rightmost column, a one-column sheet reads one row above each
// cell; so those pixels are kept transparent.
//
// | file          | size       | grid   | why this size                                                          |
// |---------------|------------|--------|------------------------------------------------------------------------|
// | PressStart    | 256 × 256  | 1 × 1  | glyph cells 21 × 24 on a 25-pixel pitch, 10 a row, 95 glyphs in 10 rows |
// |               |            |        | (246 × 249 used); 256 is the width the layout's cells-per-row assumes  |
// | cog, cog2     | 117 × 104  | 2 × 3  | cells 39 × 52: less 3/256 and 2/256 they draw 36 × 50 = the player's   |
// |               |            |        | box 0.140625 × 0.1953125                                               |
// | power         | 306 × 32   | 1 × 17 | cells 18 × 32 = the stat pick-up box 0.0703125 × 0.125; scaled 1.5 they |
// |               |            |        | cover the 0.10546875 × 0.1875 box of the other kinds                   |
// | ammo1         | 8 × 8      | 1 × 1  | the Slingshot shot's box 0.03125 (the BB Gun draws it at 0.75, black)  |
// | ammo3         | 16 × 8     | 1 × 1  | paper plane: box height 0.03125, twice as long to read as a plane      |
// | ammo6         | 16 × 16    | 1 × 1  | the Spicy Curry shot's box 0.0625                                      |
// | ammo0         | 96 × 24    | 1 × 4  | hit mark frames 24 × 24, centred on the hit, a little wider than a shot |
// | ammo4         | 16 × 16    | 1 × 1  | the bomb's box 0.0625; its pivot 0.03125 is the image centre           |
// | ammo5         | 16 × 16    | 1 × 1  | the Buster shot's box 0.0625                                           |
// | enemy1        | 520 × 101  | 1 × 8  | walker frames 65 × 101 = its box 0.25390625 × 0.39453125               |
// | enemy2        | 1536 × 256 | 1 × 6  | tank frames 256 × 256: 1.0 × 1.0 around its 0.5 × 1.0 box, which starts |
// |               |            |        | 0.25 right of the position, so the box is the frame's middle half      |
// | enemy3        | 129 × 96   | 1 × 1  | the aircraft's box 0.50390625 × 0.375                                  |
// | enemy4        | 246 × 233  | 1 × 1  | the battleship's box 0.9609375 × 0.91015625                            |
// | white         | 1 × 1      | 1 × 1  | panels scale one opaque white pixel                                    |
// | tile0         | 64 × 64    | 1 × 1  | lobby floor: 12 repeats = the floor's width 3; 0.25 high, so the strip |
// |               |            |        | at 4.0 + its height covers the floor box 4.25 to 4.5                   |
// | tile1         | 32 × 16    | 1 × 1  | grass: 24 repeats span the connect screen's 12 ground tiles (0.125     |
// |               |            |        | each); 0.0625 of blades in front of the feet                           |
// | tile2         | 64 × 64    | 1 × 1  | deck: 20 repeats = the main platform's width 5; 0.25 high, so the strip |
// |               |            |        | at 4.0 + its height ends at the platform's top 4.5                     |
// | tile3         | 64 × 96    | 1 × 1  | hull: 20 repeats = 5; two rows of 0.375 reach from 4.25 down to the    |
// |               |            |        | platform box's bottom 3.5                                              |
// | tile4         | 128 × 64   | 1 × 2  | wall cogs 0.25 square: with tile5 0.75 wide the last cog ends flush    |
// |               |            |        | with the lobby's right wall at 21.1640625                              |
// | tile5         | 192 × 154  | 2 × 1  | cells 0.75 × 0.30078: the engine (row 0) stands on the floor, the wall |
// |               |            |        | panel (row 1) starts 0.3 above the floor, where the engine ends        |
// | tile6         | 256 × 7    | 1 × 1  | ledge plank: 1.0 wide so every repeat count is the ledge's width; 7    |
// |               |            |        | high spans a ledge drawn from box y + 0.005 to within a pixel of its   |
// |               |            |        | top (0.03), and a step drawn from box y likewise                       |
// | tile7         | 64 × 77    | 1 × 1  | lamp: hangs from the rail (0.3 above it) down to the rail            |
// | tile8         | 128 × 128  | 1 × 1  | lobby wall: 6 × 0.5 = the room's width 3, 3 × 0.5 = floor bottom 4.25 |
// |               |            |        | to ceiling 5.75                                                        |
// | tile9         | 416 × 28   | 1 × 1  | airship gauge: the bar starts at half the frame's width and runs 200   |
// |               |            |        | pixels, half its height high a quarter up: slot 208 to 408, 7 to 21    |
// | tile10        | 26 × 154   | 1 × 1  | steam pipe 0.1 × 0.6 beside the engine                                 |
// | tile11        | 77 × 154   | 1 × 1  | the lobby's door 0.3 × 0.6, next to the left wall                      |
// | tile12        | 192 × 192  | 1 × 1  | deck cabin over block box 8, 0.75 × 0.75                               |
// | tile13        | 24 × 24    | 1 × 1  | health pip; five touching pips make a 120-pixel row                    |
// | title         | 560 × 96   | 1 × 1  | drawn at (70, 600): centred in the 700-pixel window, below its top     |
// | complete      | 280 × 80   | 1 × 1  | banner: its slow 1-pixel creep from x 240 to 185 passes 210, where 280 |
// |               |            |        | pixels are centred                                                     |

namespace AssetGen {

struct Size {
    int width, height;
};

constexpr Size FontSheetSize{256, 256};
constexpr Size PlayerCell{39, 52};
constexpr Size PickupCell{18, 32};
constexpr int PickupColumns = 17;
constexpr Size PebbleSize{8, 8};
constexpr Size PaperPlaneSize{16, 8};
constexpr Size CurryShotSize{16, 16};
constexpr Size HitCell{24, 24};
constexpr Size BombSize{16, 16};
constexpr Size BusterShotSize{16, 16};
constexpr Size WalkerCell{65, 101};
constexpr Size TankCell{256, 256};
constexpr Size AircraftSize{129, 96};
constexpr Size BattleshipSize{246, 233};
constexpr Size FloorTile{64, 64};
constexpr Size GrassTile{32, 16};
constexpr Size DeckTile{64, 64};
constexpr Size HullTile{64, 96};
constexpr Size WallCogCell{64, 64};
constexpr Size EngineCell{192, 77};
constexpr Size PlankTile{256, 7};
constexpr Size LampSize{64, 77};
constexpr Size WallTile{128, 128};
constexpr Size GaugeSize{416, 28};
constexpr Size PipeSize{26, 154};
constexpr Size DoorSize{77, 154};
constexpr Size CabinSize{192, 192};
constexpr Size PipSize{24, 24};
constexpr Size TitleSize{560, 96};
constexpr Size BannerSize{280, 80};

}  // namespace AssetGen

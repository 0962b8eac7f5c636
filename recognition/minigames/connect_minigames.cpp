// Fills the scan's mini-game slots; the readers that fingerprint titles
// share one catalogue, so the pack's files are read once.

#include "recognition/minigames/board_games.h"
#include "recognition/minigames/minigames.h"
#include "recognition/minigames/title_catalogue.h"
#include "screen/game_screen.h"

void ConnectMiniGames(GameScreen& game) {
    auto titles = std::make_shared<TitleCatalogue>();
    game.slots.ClassifyMiniGame = [&game] { ClassifyMiniGame(game); };
    game.slots.ReadColumnGame = [&game] { ReadColumnGame(game); };
    game.slots.ReadDragGame = [&game, titles] { ReadDragGame(game, *titles); };
    game.slots.ReadSwapGame = [&game, titles] { ReadSwapGame(game, *titles); };
    game.slots.ReadCircuitGame = [&game] { ReadCircuitGame(game); };
    game.slots.ReadMatchPieces = [&game, titles] { ReadMatchPieces(game, *titles); };
    game.slots.ReadGridGame = [&game, titles] { ReadGridGame(game, *titles); };
    game.slots.ReadPuzzlePieces = [&game, titles] { ReadPuzzlePieces(game, *titles); };
}

// DataLink: the cut cursor on the story database. It keeps the current cut (clamped to the
// story's cuts), the scene being played and the backlog buffer, and answers every question
// about a cut or a text number through the story queries of its DataService.
//
// Starts on the shared data object (tagged "DataBase"): it opens gamedata.db, builds the CG
// catalogue when missing and, in the story scene "gamestart", takes the cut and scene handed
// over by the DataTransfer of the same object. A database that cannot be opened ends the run
// with the error (the engine's Fail); the getters then answer as for an empty story.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/data/data_service.h"

namespace koma::game {

class DataLink : public engine::Component {
  KOMA_COMPONENT(DataLink)
 public:
  void Start() override;
  void Reflect(engine::FieldVisitor& v) override;

  void LinkDataBase();

  int CutNoAdd(int addNum);
  int SetCutNo(int LoadCutNo);
  int GetCutNo() const { return CutNo; }
  int GetMaxCutNo() const { return maxCutNo; }
  void SetSceneInfo(int sceneNoInput, const std::string& sceneNameInput);
  int GetSceneNo() const { return sceneNo; }
  const std::string& GetSceneName() const { return sceneName; }
  std::string GetSceneInfoByCutNo(int cutNoInput);

  std::string GetCharaName();
  std::string GetDialText();
  std::string GetSpeakingL2DName();
  std::string GetSpeakingL2DVoiceFile();
  int GetTextNo();
  int GetTextNoByInputCutNo(int cutNoInput);
  std::string GetCharaNameByInputTextNo(int textNoInput);
  std::string GetDialTextByInputTextNo(int textNoInput);
  std::string GetSpeakingL2DVoiceFileByInputTextNo(int textNoInput);
  std::string GetSpeakingL2DNameByInputTextNo(int textNoInput);

  std::optional<directorBackGround> GetBackground() { return Ask(&StoryQueries::GetCutBackGround); }
  std::optional<directorBackGround> GetLastBackground() { return Ask(&StoryQueries::GetLastCutBackGround); }
  std::optional<directorEffBGMovePart> GetEffBGMovePart() { return Ask(&StoryQueries::GetCutEffBGMovePart); }
  std::optional<directorEffBGMovePart> GetLastEffBGMovePart() { return Ask(&StoryQueries::GetLastCutEffBGMovePart); }
  std::optional<directorEffBGShade> GetEffBGShade() { return Ask(&StoryQueries::GetCutEffBGShade); }
  std::optional<directorEffBGShade> GetLastEffBGShade() { return Ask(&StoryQueries::GetLastCutEffBGShade); }
  std::optional<directorEffFGShade> GetEffFGShade() { return Ask(&StoryQueries::GetCutEffFGShade); }
  std::optional<directorEffFGShade> GetLastEffFGShade() { return Ask(&StoryQueries::GetLastCutEffFGShade); }
  std::optional<directorEffFGMoveShade> GetEffFGMoveShade() { return Ask(&StoryQueries::GetCutEffFGMoveShade); }
  std::optional<directorEffFGMoveShade> GetLastEffFGMoveShade() { return Ask(&StoryQueries::GetLastCutEffFGMoveShade); }
  std::optional<directorEffMainViewShade> GetEffMainViewShade() { return Ask(&StoryQueries::GetCutEffMainViewShade); }
  std::optional<directorEffMainViewShade> GetLastEffMainViewShade() {
    return Ask(&StoryQueries::GetLastCutEffMainViewShade);
  }
  std::optional<directorEffAnime> GetEffAnime() { return Ask(&StoryQueries::GetCutEffAnime); }
  std::optional<directorEffAnime> GetLastEffAnime() { return Ask(&StoryQueries::GetLastCutEffAnime); }
  std::optional<directorEffSDObj> GetEffSDObj() { return Ask(&StoryQueries::GetCutEffSDObj); }
  std::optional<directorEffSDObj> GetLastEffSDObj() { return Ask(&StoryQueries::GetLastCutEffSDObj); }
  std::optional<directorEffCG> GetEffCG() { return Ask(&StoryQueries::GetCutEffCG); }
  std::optional<directorEffCG> GetLastEffCG() { return Ask(&StoryQueries::GetLastCutEffCG); }
  std::optional<directorEffMov> GetEffMov() { return Ask(&StoryQueries::GetCutEffMov); }
  std::optional<directorEffMov> GetLastEffMov() { return Ask(&StoryQueries::GetLastCutEffMov); }
  std::optional<directorFullScreenMov> GetFullScreenMov() { return Ask(&StoryQueries::GetCutFullScreenMov); }
  std::optional<directorFullScreenMov> GetLastFullScreenMov() { return Ask(&StoryQueries::GetLastCutFullScreenMov); }
  std::optional<directorEffParticle> GetEffParticle() { return Ask(&StoryQueries::GetCutEffParticle); }
  std::optional<directorEffParticle> GetLastEffParticle() { return Ask(&StoryQueries::GetLastCutEffParticle); }
  std::optional<directorSEBGM> GetSEBGM() { return Ask(&StoryQueries::GetCutSEBGM); }
  std::optional<directorSEBGM> GetLastSEBGM() { return Ask(&StoryQueries::GetLastCutSEBGM); }
  std::optional<directorSEEff> GetSEEff() { return Ask(&StoryQueries::GetCutSEEff); }
  std::optional<directorSEEff> GetLastSEEff() { return Ask(&StoryQueries::GetLastCutSEEff); }
  std::optional<directorSE2Eff> GetSE2Eff() { return Ask(&StoryQueries::GetCutSE2Eff); }
  std::optional<directorSE2Eff> GetLastSE2Eff() { return Ask(&StoryQueries::GetLastCutSE2Eff); }
  std::optional<directorCamera> GetCamera() { return Ask(&StoryQueries::GetCutCamera); }
  std::optional<directorCamera> GetLastCamera() { return Ask(&StoryQueries::GetLastCutCamera); }
  std::optional<directorShake> GetShake() { return Ask(&StoryQueries::GetCutShake); }
  std::optional<directorShake> GetLastShake() { return Ask(&StoryQueries::GetLastCutShake); }
  std::optional<directorL2DModel> GetL2DModel() { return Ask(&StoryQueries::GetCutL2DModel); }
  std::optional<directorL2DModel> GetLastL2DModel(const std::string& modelName);

  void InitReviewText(int maxTextNum);
  const std::vector<std::string>& GetReviewText(int startTextNo, int endTextNo);
  std::array<int, 3> GetReviewTextCutInfo(int pageNo, int cutNoPerPage);

  int GetCGNumByIdx(int CGIdx);
  int GetCGGroupNum();
  int GetCGTotalNum();

  DataService* dataService() const { return ds.get(); }

 private:
  template <class R>
  std::optional<R> Ask(std::optional<R> (StoryQueries::*query)(int)) {
    return ds ? (ds->story().*query)(CutNo) : std::nullopt;
  }
  // The dialogue row last read by cut and by text number is kept: the director asks for the
  // name, the line, the speaker and the voice of one row in turn. The story does not change
  // while the link is open.
  struct KeptRow {
    bool read = false;
    int key = 0;
    std::optional<directorText> row;
  };
  const std::optional<directorText>& Kept(KeptRow& kept, int key,
                                          std::optional<directorText> (StoryQueries::*query)(int));
  const std::optional<directorText>& Cut(int cutNo) { return Kept(keptCut_, cutNo, &StoryQueries::GetCutText); }
  const std::optional<directorText>& ByTextNo(int textNo) {
    return Kept(keptTextNo_, textNo, &StoryQueries::GetCutTextByTextNo);
  }
  int Clamp(int64_t cutNo) const;  // wide, so that a sum of two cut numbers cannot overflow

  std::unique_ptr<DataService> ds;
  KeptRow keptCut_, keptTextNo_;
  int CutNo = 0;
  int maxCutNo = 0;
  int sceneNo = 0;
  std::string sceneName;
  std::vector<std::string> ReviewText;
};

}  // namespace koma::game

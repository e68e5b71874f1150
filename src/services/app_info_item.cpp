/*
 * Fills a promotion slot with a picture and opens the store link on a tap. LoadInfo takes a new
 * app and hides the slot; LoadData, reached from there and from OnEnable, starts work only from
 * State::None on an active object. LoadPicture then tries the creative cache before HTTP, and both
 * sources end in ShowBytes and Show, which reveal the slot. nowState guards against a second
 * start, while load_ ties a download to the app it was requested for.
 */
#include "services/app_info_item.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "platform/image_decoder.h"
#include "platform/services.h"
#include "services/creative_cache.h"

namespace hh {

namespace {

void SetShown(engine::GameObject* object, bool shown) {
  // Only a real change reaches SetActive; a null object is ignored.
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

template <class T>
void SetShown(const engine::Handle<T>& handle, bool shown) {
  if (T* t = handle.Get()) SetShown(&t->gameObject(), shown);
}

std::optional<CreativeCache> Cache() {
  if (!platform::Services::HasCurrent()) return std::nullopt;
  return CreativeCache(platform::Services::Current().dataDir());
}

}  // namespace

void AppInfoItem::OnEnable() { LoadData(); }

void AppInfoItem::LoadInfo(const PromotionConfig& config, TypeMoreGamePanel type) {
  info = config;
  typeMoreGamePanel = type;
  nowState = State::None;
  // A download started under the old number is dropped when it answers: requested at load_ 1, it
  // finds 2 after this call and leaves the slot alone.
  ++load_;
  SetFrameShown(false);
  if (engine::ui::Text* name = Name.Get()) name->text = config.Name;
  SetShown(Name, false);
  if (engine::ui::Text* description = Des.Get()) description->text = config.Description;
  SetShown(Des, false);
  LoadData();
}

void AppInfoItem::LoadData() {
  // An inactive slot keeps State::None, so OnEnable can pick the load up later.
  if (!info || nowState != State::None || !gameObject().activeInHierarchy()) return;
  switch (info->Type) {
    case CreativeType::Image: LoadPicture(info->Creative); break;
    case CreativeType::Video: LoadPicture(info->Icon); break;  // the poster
    case CreativeType::Gif: break;
  }
}

void AppInfoItem::LoadPicture(const std::string& url) {
  nowState = State::Loading;
  const std::optional<CreativeCache> cache = Cache();
  if (cache) {
    if (std::optional<std::vector<std::uint8_t>> kept = cache->Read(*info)) {
      // Success moves the state to Playing. On failure the file is forgotten and the state goes
      // back to None, so the next LoadData misses the cache and goes to HTTP.
      if (ShowBytes(*kept)) return;
      engine::Log::Problem("Cross-promotion: the kept picture of " + info->PackageName + " is unreadable; it is dropped");
      cache->Forget(*info);
      nowState = State::None;
      return;
    }
  }
  // Tested after the cache, so a kept picture still shows when the list gives no address.
  if (url.empty()) {
    engine::Log::Info("URL is nothing.");
    nowState = State::None;
    return;
  }
  if (!platform::Services::HasCurrent()) return;
  const unsigned load = load_;
  engine::Handle<AppInfoItem> self(this);
  platform::Services::Current().http().GetBytes(
      url,
      [self, load, url](const platform::HttpBytesResponse& response) {
        AppInfoItem* item = self.Get();
        if (!item || item->load_ != load) return;  // the slot shows another app now
        if (!response.Succeeded()) {
          engine::Log::Info("Cross-promotion: " + url + ": " + response.error);
          item->nowState = State::None;
          return;
        }
        if (!item->ShowBytes(response.bytes)) {
          item->nowState = State::None;
          return;
        }
        // Kept only after ShowBytes accepted the bytes; the equal load_ above means LoadInfo has
        // not replaced info since the request.
        if (std::optional<CreativeCache> cache = Cache()) cache->Write(*item->info, response.bytes);
      },
      platform::HttpRequestLimits{MAX_PICTURE_BYTES, 0});
}

bool AppInfoItem::ShowBytes(const std::vector<std::uint8_t>& bytes) {
  std::string error;
  std::optional<engine::ui::UiBitmap> picture = platform::DecodeImage(bytes, error);
  if (!picture) {
    engine::Log::Problem("Cross-promotion: the picture of " + info->PackageName + " is refused: " + error);
    return false;
  }
  Show(std::move(*picture));
  return true;
}

void AppInfoItem::Show(engine::ui::UiBitmap picture) {
  // Package com.a with Id 7 gives promo/com.a7.
  pictureName_ = "promo/" + info->PackageName + std::to_string(info->Id);
  if (auto* ui = gameObject().engine().GetSystem<engine::ui::UiSystem>()) ui->pictureLibrary().Add(pictureName_, std::move(picture));
  SetFrameShown(true);
  SetShown(Name, true);
  if (!info->Description.empty()) SetShown(Des, true);
  if (engine::ui::Image* icon = Icon.Get()) {
    icon->sprite = pictureName_;
    icon->color = engine::ui::Color::White();
    SetShown(Icon, true);
  }
  nowState = State::Playing;
}

void AppInfoItem::SetFrameShown(bool shown) {
  frameShown_ = shown;
  SetShown(gAds.Get(), shown);
}

std::string AppInfoItem::StoreLink() const {
  if (!info) return {};
  // The added parameters begin with '&', so Url has to carry a query already.
  return info->Url + "&c=" + PACKAGE_NAME + "&af_adset=" + TypeMoreGamePanelName(typeMoreGamePanel) +
         "&af_ad=" + CreativeTypeName(info->Type);
}

void AppInfoItem::OnOpenButtonClick() {
  if (!info || info->Url.empty() || !platform::Services::HasCurrent()) {
    engine::Log::Info("Cross-promotion: this slot has no link to open");
    return;
  }
  platform::Services::Current().urls().Open(StoreLink());
}

}  // namespace hh

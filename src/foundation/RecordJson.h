#pragma once

#include <QJsonArray>
#include <QJsonObject>

class PublishedObject;
class TCollectionEx;

// JSON forms of records for scripts: keys are the property names; Booleans as
// true/false, date-times as "yyyy-mm-dd hh:nn:ss" (empty for none).
QJsonObject recordToJson(const PublishedObject &record);
QJsonArray collectionToJson(const TCollectionEx &collection);

/*
 * Each public filter extracts its value from the row, returns untouched when there is none, and
 * otherwise erases failing records with erase-remove. The four model-level filters go through
 * keepModels, which afterwards prunes types and categories left empty. The category filter prunes
 * nothing below, and the type filter prunes only categories.
 */
#include "browse/SnapshotFilters.h"

#include <algorithm>
#include <string>
#include <vector>

namespace VTX_120 {

namespace {

template <typename Record, typename Drop>
void eraseIf(std::vector<Record>& records, Drop drop) {
  // remove_if keeps the survivors' relative order, so listing order is preserved.
  records.erase(std::remove_if(records.begin(), records.end(), drop), records.end());
}

void dropCategoriesWithoutTypes(CatalogueSnapshot& snapshot) {
  // Also removes categories that were already empty before the filter ran.
  eraseIf(snapshot, [](const SnapshotCategory& category) { return category.types.empty(); });
}

template <typename Passes>
void keepModels(CatalogueSnapshot& snapshot, Passes passes) {
  for (SnapshotCategory& category : snapshot) {
    for (SnapshotType& type : category.types) {
      // passes says which models stay; it is negated here because eraseIf takes what to drop.
      eraseIf(type.models, [&](const SnapshotModel& model) { return !passes(model); });
    }
    // Pruning types within each category before dropping categories lets one pass remove both
    // levels that emptied.
    eraseIf(category.types, [](const SnapshotType& type) { return type.models.empty(); });
  }
  dropCategoriesWithoutTypes(snapshot);
}

bool anyContains(const std::vector<std::string>& names, const char* value) {
  // any_of is false on an empty list, so a model with no names in that list never passes.
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return containsText(name, value); });
}

// Filters models by one of their name lists.
void keepModelsWithName(CatalogueSnapshot& snapshot, CriterionRow row, const char* label,
                        std::vector<std::string> SnapshotModel::*names) {
  const char* value = containsCriterionValue(row, label);
  if (value == nullptr) return;
  keepModels(snapshot, [&](const SnapshotModel& model) { return anyContains(model.*names, value); });
}

}  // namespace

void filterSnapshotByCategoryName(CatalogueSnapshot& snapshot, CriterionRow row) {
  const char* value = containsCriterionValue(row, criterion::kCategoryName);
  if (value == nullptr) return;
  // Only category names are checked; a matching category keeps all its types, even none.
  eraseIf(snapshot, [&](const SnapshotCategory& category) { return !containsText(category.name, value); });
}

void filterSnapshotByTypeName(CatalogueSnapshot& snapshot, CriterionRow row) {
  const char* value = containsCriterionValue(row, criterion::kTypeName);
  if (value == nullptr) return;
  for (SnapshotCategory& category : snapshot) {
    eraseIf(category.types, [&](const SnapshotType& type) { return !containsText(type.name, value); });
  }
  dropCategoriesWithoutTypes(snapshot);
}

void filterSnapshotByModelName(CatalogueSnapshot& snapshot, CriterionRow row) {
  const char* value = containsCriterionValue(row, criterion::kModelName);
  if (value == nullptr) return;
  keepModels(snapshot, [&](const SnapshotModel& model) { return containsText(model.name, value); });
}

void filterSnapshotByModelDescription(CatalogueSnapshot& snapshot, CriterionRow row) {
  const char* value = containsCriterionValue(row, criterion::kModelDescription);
  if (value == nullptr) return;
  keepModels(snapshot, [&](const SnapshotModel& model) { return containsText(model.description, value); });
}

void filterSnapshotByModelParameterName(CatalogueSnapshot& snapshot, CriterionRow row) {
  keepModelsWithName(snapshot, row, criterion::kModelParameterName, &SnapshotModel::parameterNames);
}

void filterSnapshotByModelSpecieName(CatalogueSnapshot& snapshot, CriterionRow row) {
  keepModelsWithName(snapshot, row, criterion::kModelSpecieName, &SnapshotModel::speciesNames);
}

void filterSnapshotByModelPortName(CatalogueSnapshot& snapshot, CriterionRow row) {
  keepModelsWithName(snapshot, row, criterion::kModelPortName, &SnapshotModel::portNames);
}

}  // namespace VTX_120

/*
 * Default parser behaviour: every query reports nothing except GetGPSData, which returns 1, and
 * IsHavingPosData and IsHavingSatData are built on IsHaving, which here always gives 0.
 */
#include "satwire/GPSParse.h"

CGPSParse::CGPSParse() : m_nPosDataID(1) { CGPSParse::InitData(); }

CGPSParse::~CGPSParse() = default;

int CGPSParse::GetParseType() { return 0; }

int CGPSParse::Process(const BYTE* /*data*/, int /*count*/) { return 0; }

int CGPSParse::IsHaving(int /*id*/) { return 0; }

int CGPSParse::GetGPSData(CGPSPositionData& /*data*/, int /*mode*/) { return 1; }

int CGPSParse::GetSatData(CGPSSatelliteData& /*data*/) { return 0; }

void CGPSParse::InitData() {}

int CGPSParse::IsHavingPosData() { return IsHaving(m_nPosDataID); }

// Satellite data counts as present when either id 5 or id 12 was seen.
int CGPSParse::IsHavingSatData() { return (IsHaving(5) || IsHaving(12)) ? 1 : 0; }

int CGPSParse::HasCompleteLine() const { return 0; }

object PanelDonor: TPanelDonor
  object Lent: TPanel
    Left = 0
    Top = 0
    Width = 80
    Height = 40
    Caption = 'Lent'
  end
end
